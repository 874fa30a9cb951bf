/*
 * Runs the window shown when a level ends. InitResult hides the optional parts, then picks title,
 * face, texts and buttons by game mode and by win or loss. An ordinary win also fills the skin and
 * coin bars; a bar that gets full flies off through RunFullBar and comes back as reward buttons,
 * with the multiplier arrow for coins. The button handlers book the reward first and then leave
 * through GoLv, BackDifficultyUI or OnAdSkip, which set bLeft so that the window is left once.
 * Timers, loads and ads finish later, so their callbacks look the window up again through a
 * CompRef or NodeRef.
 */
#include "progress/screens/ResultUI.h"

#include <algorithm>
#include <cmath>

#include "board/Game.h"
#include "board/GameModel.h"
#include "engine/Clock.h"
#include "engine/Effects.h"
#include "engine/Log.h"
#include "framework/I18NManager.h"
#include "framework/Amounts.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/UITemplates.h"
#include "engine/ui/Widgets.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "framework/ui/UiModels.h"
#include "engine/model/ModelTemplate.h"
#include "progress/screens/BigcarLvUI.h"
#include "progress/screens/BossLvUI.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/HudLayout.h"
#include "progress/screens/LoseWords.h"
#include "progress/screens/TemplateTexts.h"
#include "progress/screens/GameUIServices.h"
#include "progress/screens/ResultUIFlow.h"
#include "progress/record/UserData.h"
#include "progress/rules/ResultRules.h"
#include "tables/CsvManager.h"
#include "tables/MapConfig.h"
#include "tables/TableRecords.h"

namespace unpark {

using namespace gameui;

namespace {

// Names of touch locks taken with UpTouchLock and released with UnTouchLock. A new lock must also
// join the list in OnDestroy, or closing the window in mid-animation leaves it held.
constexpr const char* kTurnLock = "result_turnnode";
constexpr const char* kNextLock = "RunTurnAnimNotMaxprBtn";
// An ordinary win: the stars under the title, Next under the coin bar.
constexpr float kStarsUnderTitleY = 300, kNextBelowBarsY = -300;
// The face picture's side when its slot has no rect.
constexpr float kFaceSlotSize = 260;
// On an ordinary win the face is smaller and lower, between the stars and the bars.
constexpr float kFaceUnderStars = 170, kFaceUnderStarsDrop = -30;
// Reward sparkles: the effect's metres in canvas units, each sparkle's picture and how much larger
// than its ball it is drawn (a star reads smaller than a ball of its size).
constexpr float kSparkleUnitsPerMetre = 160, kSparkleGrow = 2.5f;
constexpr const char* kSparkleSprite = "gameres/game/star_on";

// A text of the language table with its number put in; the English wording while none is loaded.
std::string LocalizeWith(const std::string& key, int n) {
  I18NManager* i = I18NManager::Existing();
  if (i && i->IsLoaded())
    if (std::string s = i->Localize(key, {n}); !s.empty() && s != key) return s;
  // Any key other than level_complete falls through to the cars-left wording, so a new key needs
  // its own line here.
  if (key == "level_complete") return "Level " + std::to_string(n) + " complete";
  return std::to_string(n) + " cars left";
}

// "Level 7 complete" in the chosen language.
std::string LevelCompleteTitle(int level) { return LocalizeWith("level_complete", level); }
constexpr const char* kMulLock = "onad_multiples";
constexpr const char* kStarLock = "extra_star_anim";

UserData* User() { return UserData::user.get(); }

// Two decimals keep the bar's fill and its label in step: 2 of 3 becomes 0.67 and reads 67%.
float Round2(float v) { return std::round(v * 100.0f) / 100.0f; }

std::string Percent(float ratio) { return std::to_string(static_cast<int>(std::lround(ratio * 100.0f))) + "%"; }

// A level without a row in the reward table pays 0 coins.
int ChallengeCoin(int lv) {
  auto row = CsvManager::Ins().FindLvRewardDifficulty(lv);
  return row ? row->coin : 0;
}

// The list must not be empty, and the index holds only as long as RandomInt leaves out its upper
// bound.
template <typename T>
const T& Pick(const std::vector<T>& v) {
  return v[static_cast<size_t>(GameModel::RandomInt(0, static_cast<int>(v.size())))];
}

Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

void ResultUI::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<ResultUI>(); });
}

// Null for an index out of range or a button that is gone, so callers can ask for a slot the
// prefab lacks and test the result.
Node* ResultUI::Up(int k) const {
  return k >= 0 && k < int(btns0.size()) ? btns0[size_t(k)].get() : nullptr;
}
Node* ResultUI::Low(int k) const {
  return k >= 0 && k < int(btns1.size()) ? btns1[size_t(k)].get() : nullptr;
}

void ResultUI::_FindChildren() {
  // Both Start and InitResult call this, as either may come first. The title text marks the lookup
  // as done, which keeps the handlers below from being bound a second time.
  if (tttxt) return;
  Node* n = node();
  auto list = [n](const char* name) {
    std::vector<NodeRef> out;
    if (Node* p = n->FindDeep(name))
      for (int i = 0; i < p->childCount(); ++i) out.emplace_back(p->child(i));
    return out;
  };
  tts = list("tts");
  tttxt = n->FindDeep("tttxt");
  // Buttons are known by their order under btns0 and btns1. Moving a child in the prefab changes
  // which handler it gets below and which button ShowBtns shows.
  btns0 = list("btns0");
  btns1 = list("btns1");
  redBars.clear();
  mulNums.clear();
  if (Node* m = n->FindDeep("multiples"))
    for (int i = 0; i < 5; ++i) {
      redBars.emplace_back(m->FindDeep("red" + std::to_string(i)));
      mulNums.emplace_back(m->FindDeep("num" + std::to_string(i)));
    }
  CompRef<ResultUI> self(this);
  auto bind = [self](Node* b, void (ResultUI::*fn)()) {
    // The handler finds the window again at each press instead of keeping a bare pointer to it.
    NewButton::Bind(b, [self, fn] {
      if (ResultUI* r = self.get()) (r->*fn)();
    });
  };
  bind(Up(0), &ResultUI::OnBackDifficultyUI);
  bind(Up(2), &ResultUI::OnAdSkip);
  bind(Up(3), &ResultUI::OnReset);
  bind(Up(4), &ResultUI::OnExtraStar);
  bind(Up(5), &ResultUI::OnAdMultiples);
  bind(Up(6), &ResultUI::OnRewardNext);
  bind(Up(7), &ResultUI::OnReplaceSkinNext);
  bind(Low(0), &ResultUI::OnRewardNext);
  bind(Low(1), &ResultUI::OnReset);
  bind(Low(2), &ResultUI::OnBackDifficultyUI);
  bind(Low(3), &ResultUI::OnNoReplaceSkinNext);
}

void ResultUI::Start() { _FindChildren(); }

void ResultUI::OnDestroy() {
  if (Node* bar = hudCoinBar.get()) Show(bar, true);
  // Locks taken for animations that can no longer finish.
  if (UIBase* ui = UIBase::Existing())
    for (const char* l : {kTurnLock, kNextLock, kMulLock, kStarLock}) ui->UnTouchLock(l);
  if (UIBase* ui = UIBase::Existing())
    if (Node* eff = ui->GetCurEff())
      if (Node* w = eff->FindChild("wineff")) w->Destroy();
}

// Shows button k of one row and hides its siblings, so a later call for the same row replaces the
// earlier choice. The other row is left alone.
void ResultUI::ShowBtns(int row, int k) {
  const auto& list = row == 0 ? btns0 : btns1;
  if (!list.empty())
    if (Node* p = list.front() ? list.front()->parent() : nullptr) {
      Show(p, true);
      // RunFullBar fades the window's shown children to nothing, so a row brought back after it
      // needs its opacity restored, here and on the button below.
      if (auto* img = p->GetComponent<UIImage>()) img->alpha = 1;
    }
  for (size_t i = 0; i < list.size(); ++i) Show(list[i].get(), int(i) == k);
  Node* b = row == 0 ? Up(k) : Low(k);
  if (!b) return;
  SetGroupAlpha(b, 1);
  // The label gives what the multiplied reward would pay at the arrow's present cell: 20 coins at
  // x5 read +100.
  if (row == 0 && k == 5) SetText(b->FindDeep("num"), "+" + std::to_string(MulSaturated(curlvcoin, multiplecount)));
  if (row == 1 && k == 0) SetText(b->FindDeep("num"), "+" + std::to_string(curlvcoin));
}

void ResultUI::InitResult(bool win, int star, int loseType) {
  _FindChildren();
  UserData* u = User();
  if (!u) return;
  bWin = win;
  // Both values must be set before the branches below, since ShowBtns writes curlvcoin into its
  // labels and _Stars draws curstar.
  curlvcoin = u->GetCurLvCoin();
  curstar = rules::StarsShown(*u, win, star);
  Node* n = node();
  // The branches below mostly show things, so the optional parts start hidden.
  for (const char* name : {"multiples", "turncoin", "turnskin", "cointxt", "nullskin", "stars", "text",
                           "congratulationstxt", "yougottxt", "animStar0", "animStar1", "animStar2"})
    Show(n->FindDeep(name), false);
  for (auto* row : {&btns0, &btns1})
    for (auto& b : *row) Show(b.get(), false);

  auto title = [this](int k, const char* key) {
    for (size_t i = 0; i < tts.size(); ++i) Show(tts[i].get(), int(i) == k);
    SetText(tttxt.get(), L(key));
  };
  Node* face = n->FindDeep("face");
  auto faceAt = [face](float y) {
    if (face) face->localPosition.y = y;
  };
  const EmLvType mode = u->emlvt;
  if (mode == EmLvType::BIGCAR || mode == EmLvType::BOSS) {
    if (win) {
      title(2, "perfect");
      // ShowMultiples comes before ShowBtns because it sets multiplecount, which the button's
      // label is made from.
      ShowMultiples(3, 5, 10);
      faceAt(150);
      ShowBtns(0, 5);
      ShowBtns(1, 0);
    } else {
      title(1, "defeat");
      _LoseText(loseType);
      ShowBtns(0, 2);
      ShowBtns(1, 1);
    }
  } else if (mode == EmLvType::DIFFICULTY) {
    if (win) {
      title(2, "perfect");
      _Stars();
      faceAt(185);
      // With three stars there is nothing left to earn, so the way back is the main button. Below
      // that the main button offers the missing stars for an ad and the way back moves to the
      // lower row.
      if (curstar >= 3) {
        ShowBtns(0, 0);
      } else {
        ShowBtns(0, 4);
        ShowBtns(1, 2);
      }
    } else {
      title(1, "defeat");
      _LoseText(loseType);
      ShowBtns(0, 3);
      ShowBtns(1, 2);
    }
  } else if (win) {
    title(3, "reward");
    // Replaces the text that title() has just set, so it must come after it. The count starts at
    // 0: an lv of 0 reads "Level 1 complete".
    SetText(tttxt.get(), LevelCompleteTitle(u->lv + 1));
    _OrdinaryWin();
  } else {
    title(1, "defeat");
    _LoseText(loseType);
    ShowBtns(0, 2);
    ShowBtns(1, 1);
  }
  // Comes after the branches because _OrdinaryWin shrinks the face's slot, and the picture is
  // sized from the slot as it is when placed.
  _Face(win);
  _PlaceIconBar();
  LocalizeTemplateTexts(n);
  // The window brings its own coin counter; the HUD's waits behind it.
  if (Node* hud = UIBase::Ins()->GetCurUI(); hud && hud != n)
    if (Node* bar = hud->FindDeep("coinbar")) {
      hudCoinBar = NodeRef(bar);
      Show(bar, false);
    }
  if (mode == EmLvType::ORDINARY && u->lv == 0) GameUIServices::InitAd();
}

void ResultUI::_LoseText(int loseType) {
  Node* text = node()->FindDeep("text");
  Show(text, true);
  if (Node* face = node()->FindDeep("face")) face->localPosition.y = 200;
  if (!text) return;
  // Out of moves with one car left gives the "so_close" cheer on the first line, and the reason
  // followed by the one-car text on the second. An unknown count of -1 still gets a cheer, but the
  // second line is the reason alone.
  const LoseWords w = PickLoseWords(loseType, Game::s_carsLeftAtEnd());
  std::string left;
  if (w.carsLeft == 1) left = L("car_left_one");
  else if (w.carsLeft > 1) left = LocalizeWith("cars_left", w.carsLeft);
  const std::string reason = w.reason.empty() ? "" : L(w.reason);
  // With no cheer the reason leads and the count follows.
  if (w.cheer.empty()) {
    SetText(text->FindChild("txt0"), reason);
    SetText(text->FindChild("txt1"), left);
  } else {
    SetText(text->FindChild("txt0"), L(w.cheer));
    SetText(text->FindChild("txt1"), left.empty() ? reason : reason.empty() ? left : reason + " " + left);
  }
}

void ResultUI::_Stars() {
  Node* stars = node()->FindDeep("stars");
  Show(stars, true);
  if (!stars) return;
  // Each place has a lit and an unlit picture and shows one of them: two stars light star0 and
  // star1 and leave notstar2.
  for (int i = 0; i < 3; ++i) {
    Show(stars->FindChild("star" + std::to_string(i)), i < curstar);
    Show(stars->FindChild("notstar" + std::to_string(i)), i >= curstar);
  }
}

void ResultUI::_Face(bool win) {
  static const std::vector<std::string> kWin{"face_17", "face_20", "face_21", "face_22", "face_24"};
  static const std::vector<std::string> kLose{"face_1", "face_2", "face_5", "face_13", "face_19"};
  const std::string name = Pick(win ? kWin : kLose);
  Node* face = node()->FindDeep("face");
  if (!face) return;
  auto place = [name](Node* at, std::shared_ptr<const Prefab> p) {
    if (!at || !p) return;
    if (Node* inst = p->Instantiate(at)) {
      // The model under the window shows as its bubble picture, filling the slot.
      auto* slot = at->GetComponent<RectTransform>();
      uimodels::DressFace(inst, name, slot ? std::min(slot->sizeDelta.x, slot->sizeDelta.y) : kFaceSlotSize);
      if (auto* anim = inst->GetComponent<Animator>()) anim->PlayAnim("animation");
    }
  };
  // A face already loaded is placed at once. Otherwise it is placed when the load ends, and
  // place() drops it if the slot is gone by then or nothing was loaded.
  if (auto p = UIBase::Ins()->GetPrefab(name)) return place(face, p);
  NodeRef at(face);
  UIBase::Ins()->LoadAsync<Prefab>("eff/facetest/" + name, [at, place](std::shared_ptr<const Prefab> p) {
    place(at.get(), p);
  }, face);
}

void ResultUI::_PlaceIconBar() {
  Node* win = node();
  // The bar hangs beside the window under the same parent, so the window's scale does not shrink
  // it.
  Node* holder = win->parent() ? win->parent() : win;
  Node* bar = UITemplates::Instantiate("prefabs/iconbarui", holder);
  if (!bar) return;
  UIBase* ui = UIBase::Ins();
  float s = win->localScale.x;
  float wh = 0;
  if (auto* rt = win->GetComponent<RectTransform>()) wh = rt->sizeDelta.y;
  // Counts the window as halfway between its scaled and its full height: 1000 at scale 0.8 gives
  // 900.
  float h = wh * (s + (1 - s) * 0.5f);
  // A quarter of the HUD's column to the left (the whole width on a portrait screen).
  const Vec2 canvas{float(ui->uiwidth), float(ui->uiheight)};
  const HudLayout column = LayoutHud(canvas, {}, 0, 0);
  // The height is the middle of the gap above the window. With a canvas of 1920, a banner of 100,
  // h of 900 and the window at 0, the gap runs from 450 to 910 and the bar sits at 230 + 450 =
  // 680. A portrait canvas 1080 wide puts it at x = -270.
  bar->localPosition = {-0.25f * (column.columnRight - column.columnLeft) * canvas.x,
                        0.25f * (ui->uiheight - ui->bannerHeight - h) + 0.5f * h + win->localPosition.y, 0};
}

// --- ordinary win: the two bars ---

void ResultUI::_OrdinaryWin() {
  UserData* u = User();
  Node* n = node();
  if (Node* bg = n->FindDeep("bg")) {
    if (auto* rt = bg->GetComponent<RectTransform>()) rt->sizeDelta.y = 1100;
    bg->localPosition.y = 70;
  }
  // Next sits under the coin bar, and the stars earned fill the space under the title.
  if (Node* next = Up(6)) next->localPosition = {0, kNextBelowBarsY, 0};
  _Stars();
  if (Node* stars = n->FindDeep("stars")) stars->localPosition.y = kStarsUnderTitleY;
  // The face fits in the gap between the stars and the skin bar.
  if (Node* face = n->FindDeep("face")) {
    if (auto* rt = face->GetComponent<RectTransform>()) rt->sizeDelta = {kFaceUnderStars, kFaceUnderStars};
    // An offset on top of the height the prefab gave the face, so this must run once per window.
    face->localPosition.y += kFaceUnderStarsDrop;
  }
  const rules::Bars bars = rules::AdvanceBars(*u, u->GetCurBarTolvSkin().get(), u->GetCurBarTolvCoin().get());
  const rules::BarStep& skin = bars.skin;
  const rules::BarStep& coin = bars.coin;
  if (skin.shown) {
    // Kept for the buttons: the skin handlers and OnRewardNext pass this id on to the rules.
    curSkinId = skin.value;
    _RunTurnAnim(false, skin.value, skin.from, skin.to, skin.max);
  } else {
    Show(n->FindDeep("nullskin"), true);
  }
  if (coin.shown) _RunTurnAnim(true, coin.value, coin.from, coin.to, coin.max);
  const bool skinBar = skin.shown, coinBar = coin.shown;
  const bool skinFull = skin.Full(), coinFull = coin.Full();
  skinBarFull = skinBar && skinFull;
  CompRef<ResultUI> self(this);
  // The ordinary way on. The button fades in under a touch lock, so it can't be pressed while
  // still half visible.
  auto showNext = [self] {
    ResultUI* r = self.get();
    if (!r) return;
    r->ShowBtns(0, 6);
    r->_FadeIn({r->Up(6)}, 0.3f, kNextLock);
  };
  // Next comes at once with no bar to fill, or after the fill when neither bar gets full. When a
  // bar does get full, Next is not offered here: _AfterCoinFull or _AfterSkinFull brings the
  // buttons instead.
  if (!skinBar && !coinBar) {
    // Nothing left to fill: the way on is offered at once.
    showNext();
  } else if (!skinFull && !coinFull) {
    // Registering after the bars were started is early enough, as the event is sent 0.8 seconds
    // later. Two moving bars both send it, and Once takes the first.
    LocalEvent::Once("RunTurnAnimNotMaxpr", "ResultUI::OnNotMax", showNext, this);
  }
}

// Waits 0.5 seconds, fills the bar from cur to tar in 0.3 and then either sends the not-full event
// or hands over to RunFullBar. max must be above 0, since both ratios are divided by it. value is
// the skin's id on the skin bar and has no part in drawing the coin bar.
void ResultUI::_RunTurnAnim(bool coin, int value, float cur, float tar, float max) {
  Node* bar = node()->FindDeep(coin ? "turncoin" : "turnskin");
  if (!bar) return;
  Show(bar, true);
  if (coin) {
    static const std::vector<std::string> kPraise{"excellent", "perfect", "wonderful"};
    Node* ct = node()->FindDeep("cointxt");
    Show(ct, true);
    SetTxt(ct, L(Pick(kPraise)));
  } else if (Node* icon = bar->FindDeep("icon")) {
    if (auto* img = icon->GetComponent<UIImage>()) UIBase::Ins()->LoadSprite("gameres/skin/" + std::to_string(value), img);
  }
  float curR = Round2(cur / max), tarR = Round2(tar / max);
  Node* fill = bar->FindDeep("bar1");
  Node* txt = bar->FindChild("txt");
  SetFill(fill, curR);
  SetText(txt, Percent(curR));
  // Compares the raw amounts, because the rounded ratio can't tell: 299 of 300 rounds to 1.00 and
  // is still not full.
  const bool full = tar == max;
  // Held through the flight and the settlement; _AfterCoinFull or _AfterSkinFull releases it a
  // second after the reward buttons start to appear.
  if (full) UIBase::Ins()->UpTouchLock(kTurnLock);
  CompRef<ResultUI> self(this);
  NodeRef barRef(bar);
  UIBase::AddTimeOnce([self, barRef, curR, tarR, full, coin, value] {
    UIBase::AddTimePr([self, barRef, curR, tarR, full, coin, value](float p) {
      Node* b = barRef.get();
      ResultUI* r = self.get();
      if (!b || !r) return;
      // Rounded again at each step, so bar and label move in whole percents: from 0.30 to 0.60,
      // halfway gives 0.45 and 45%.
      float f = Round2(curR + (tarR - curR) * p);
      SetFill(b->FindDeep("bar1"), f);
      SetText(b->FindChild("txt"), Percent(f));
      if (p < 1) return;
      if (!full) {
        LocalEvent::Send("RunTurnAnimNotMaxpr");
        return;
      }
      RunFullBar(r->node(), b, coin, value, {0.66f, 0.51f, 0.66f}, [self, coin] {
        if (ResultUI* rr = self.get()) coin ? rr->_AfterCoinFull() : rr->_AfterSkinFull();
      });
    }, 0.3f, self.get());
  }, 0.5f, this);
}

// Fades the shown direct children of root, except notNode. They end up transparent but still
// active, so whatever is used again needs its opacity set back.
void ResultUI::_Fadeout(Node* root, Node* notNode, float duration) {
  if (!root) return;
  for (int i = 0; i < root->childCount(); ++i) {
    Node* c = root->child(i);
    if (c == notNode || !c->activeSelf()) continue;
    NodeRef ref(c);
    UIBase::AddTimePr([ref](float p) { SetGroupAlpha(ref.get(), 1 - p); }, duration, c);
  }
}

void ResultUI::RunFullBar(Node* window, Node* bar, bool coin, int skinId, Vec3 scaleTo, std::function<void()> done) {
  UIBase::PlaySound(coin ? "levelcoin" : "levelitem");
  const float up = -90, op = coin ? 30.0f : -194.0f;
  NodeRef win(window), barRef(bar);
  UIBase::AddTimeOnce([win, barRef, coin, skinId, scaleTo, done, up, op] {
    Node* b = barRef.get();
    Node* w = win.get();
    if (!b || !w) return;
    struct Wait {
      int left = 3;
      std::shared_ptr<const Prefab> settlement;
      std::shared_ptr<const SpriteAsset> icon;
    };
    // The flight and the two loads end in any order, and each calls check once. The last of the
    // three brings the count to 0 and shows the settlement, so another load here needs left raised
    // to match.
    auto wait = std::make_shared<Wait>();
    auto check = [wait, win, barRef, done, up, op] {
      if (--wait->left > 0) return;
      Node* ww = win.get();
      if (!ww) return;
      Show(barRef.get(), false);
      // Without the settlement prefab the effect is skipped, but the timer for done still runs, so
      // the window doesn't get stuck.
      Node* inst = wait->settlement ? wait->settlement->Instantiate(ww) : nullptr;
      if (inst) {
        inst->localPosition = {0, up, 0};
        if (auto* anim = inst->GetComponent<Animator>()) anim->PlayAnim("settlement");
        if (Node* opnode = inst->FindDeep("opnode")) {
          // Moved by the same op as the bar's landing point, so the icon shows up where the bar
          // vanished.
          opnode->localPosition.y += op;
          Node* image = opnode->FindChild("Image");
          if (image && wait->icon) {
            NodeRef im(image);
            auto icon = wait->icon;
            // The image takes the icon once the settlement's animation shows it.
            UIBase::AddTime([im, icon] {
              Node* i = im.get();
              if (!i || !i->activeInHierarchy()) return;
              auto* img = i->GetComponent<UIImage>();
              if (!img) img = i->AddComponent<UIImage>();
              if (!i->GetComponent<RectTransform>()) i->AddComponent<RectTransform>();
              img->sprite = icon->name;
              img->raycastTarget = false;
              if (auto* rt = i->GetComponent<RectTransform>(); rt && icon->size.x > 0) rt->sizeDelta = icon->size;
              // Ends the repeating timer once the icon is in place; until the image is active each
              // tick returns early.
              UIBase::DelTime(i, "upskintemptime");
            }, 0, image, "upskintemptime", true);
          }
        }
      }
      UIBase::AddTimeOnce([done] {
        if (done) done();
      }, 2.0f, ww);
    };
    Node* parent = b->parent();
    Vec3 pp = parent ? parent->localPosition : Vec3{};
    Vec3 from = b->localPosition, fromScale = b->localScale;
    // Takes off the parent's own offset, so the landing point doesn't depend on where the parent
    // stands. Coins land at y 115 - 90 + 30 = 55 and a skin at 115 - 90 - 194 = -169; under a
    // parent at (40, 200) the coin bar's local target is (-40, -145).
    Vec3 to{-pp.x, 115 - pp.y + up + op, 0};
    UIBase::AddTimePr([barRef, from, to, fromScale, scaleTo, check](float p) {
      Node* bb = barRef.get();
      if (!bb) return;
      // One full turn about the x axis, ending upright again at p = 1.
      bb->SetLocalEulerAngles({-360 * p, 0, 0});
      bb->localScale = Lerp(fromScale, scaleTo, p);
      bb->localPosition = Lerp(from, to, p);
      if (p >= 1) check();
    }, 0.5f, b);
    _Fadeout(w, b, 0.5f);
    UIBase::Ins()->LoadAsync<Prefab>("eff/settlement/settlement", [wait, check](std::shared_ptr<const Prefab> p) {
      wait->settlement = std::move(p);
      check();
    }, w);
    UIBase::Ins()->LoadSprite(coin ? "eff/settlement/coin" : "gameres/skin/" + std::to_string(skinId),
                              [wait, check](std::shared_ptr<const SpriteAsset> s) {
                                wait->icon = std::move(s);
                                check();
                              },
                              w);
  }, 0.3f, window);
}

// An empty lock name means no lock. Null nodes are skipped, so callers can pass lookups straight
// in.
void ResultUI::_FadeIn(const std::vector<Node*>& nodes, float duration, const std::string& lock) {
  if (!lock.empty()) UIBase::Ins()->UpTouchLock(lock);
  std::vector<NodeRef> refs;
  for (Node* n : nodes)
    if (n) {
      Show(n, true);
      // Set to nothing right after showing, so the node doesn't flash at full opacity before the
      // timer's first step.
      SetGroupAlpha(n, 0);
      refs.emplace_back(n);
    }
  UIBase::AddTimePr([refs, lock](float p) {
    for (auto& r : refs) SetGroupAlpha(r.get(), p);
    // The timer belongs to the window. If the window closes before the fade ends, OnDestroy
    // releases the lock instead.
    if (p >= 1 && !lock.empty()) UIBase::Ins()->UnTouchLock(lock);
  }, duration, this);
}

void ResultUI::_AfterCoinFull() {
  // The order matters: ShowMultiples sets the multiple that ShowBtns prints, and ShowBtns makes
  // the buttons opaque, so _FadeIn has to come last to start them from nothing.
  ShowMultiples(2, 3, 5);
  ShowBtns(0, 5);
  ShowBtns(1, 0);
  _FadeIn({node()->FindDeep("multiples"), Up(5), Low(0)}, 0.5f, "");
  // One second outlasts the half-second fade, so no press gets through before the buttons are
  // fully shown.
  UIBase::AddTimeOnce([] { UIBase::Ins()->UnTouchLock(kTurnLock); }, 1.0f, this);
  SettlementParticle(node()->FindDeep("turncoin"), this);
}

void ResultUI::SettlementParticle(Node* bar, Behaviour* owner) {
  NodeRef barRef(bar);
  CompRef<Behaviour> own(owner);
  UIBase::AddTimeOnce([barRef, own] {
    Behaviour* holder = own.get();
    // The window or the bar may have gone during the delay; then nothing is loaded.
    if (!holder || !barRef.get()) return;
    UIBase::Ins()->LoadAsync<Prefab>("eff/settlement/settlement_particle", [barRef](std::shared_ptr<const Prefab> p) {
      Node* b = barRef.get();
      if (!p || !b || !p->model) return;
      // Beside the bar on its parent (a filled bar is hidden by now), centred where the bar is, so
      // the UI pass draws the sparkles over the window there.
      Node* at = b->parent() ? b->parent() : b;
      if (Node* e = p->Instantiate(at)) {
        uimodels::DressFlat(e, kSparkleUnitsPerMetre, kSparkleSprite, kSparkleGrow);
        if (at != b) uimodels::CentreOn(e, b);
        if (auto* anim = e->GetComponent<Animator>()) anim->PlayAnim("animation");
        // Sparkles with a known lifetime remove themselves. Those without one stay until their
        // parent is destroyed.
        if (p->model->lifetime > 0) e->AddComponent<DestroyAfter>(p->model->lifetime);
      }
    }, holder);
  }, 0.15f, owner);
}

void ResultUI::_AfterSkinFull() {
  ShowBtns(0, 7);
  ShowBtns(1, 3);
  Node* up = Up(7);
  Node* low = Low(3);
  for (Node* b : {up, low})
    if (b) b->localPosition.y += 90;
  _FadeIn({up, low, node()->FindDeep("congratulationstxt"), node()->FindDeep("yougottxt")}, 0.5f, "");
  UIBase::AddTimeOnce([] { UIBase::Ins()->UnTouchLock(kTurnLock); }, 1.0f, this);
  SettlementParticle(node()->FindDeep("turnskin"), this);
}

// --- the multiplier ---

int ResultUI::CellAt(float x) {
  // Maps the arrow's track to 0..1. The outer cells take an eighth each and the three inner ones
  // about a quarter, so an arrow at x = 0 has t = 0.5 and lands in cell 2, and one at kArrowHalf /
  // 2 has t = 0.75 and lands in cell 3.
  double t = (double(x) + kArrowHalf) / (2.0 * kArrowHalf);
  if (t < 0.125) return 0;
  if (t < 0.375) return 1;
  if (t < 0.626) return 2;
  if (t < 0.875) return 3;
  return 4;
}

void ResultUI::ShowMultiples(int m0, int m1, int m2) {
  Node* m = node()->FindDeep("multiples");
  Show(m, true);
  // The five cells mirror around the middle: 3, 5, 10 gives x3 x5 x10 x5 x3.
  const int cells[5] = {m0, m1, m2, m1, m0};
  for (int i = 0; i < 5; ++i) {
    mulCells[i] = cells[i];
    if (size_t(i) < mulNums.size()) SetTxt(mulNums[size_t(i)].get(), "x" + std::to_string(cells[i]));
  }
  if (Node* arrow = m ? m->FindDeep("arrow") : nullptr) arrowX = std::clamp(arrow->localPosition.x, -kArrowHalf, kArrowHalf);
  arrowRight = true;
  // A step of no time moves nothing, but it sets the lit cell, multiplecount and the label before
  // the first frame.
  StepArrow(0);
  // Captures the window bare and so relies on the timer ending with its owner. The handlers that
  // leave stop it by this name, which must stay the same in each of them.
  UIBase::AddTime([this] { StepArrow(Time::deltaTime()); }, 0, this, "multiples_bar", true);
  GameUIServices::MultipleRewardShow();
}

void ResultUI::StepArrow(float dt) {
  arrowX += (arrowRight ? kArrowSpeed : -kArrowSpeed) * dt;
  // A long frame can carry the arrow past the end; it is put back on the edge and turns round, so
  // arrowX stays within the track.
  if (arrowX <= -kArrowHalf) {
    arrowX = -kArrowHalf;
    arrowRight = true;
  } else if (arrowX >= kArrowHalf) {
    arrowX = kArrowHalf;
    arrowRight = false;
  }
  if (Node* arrow = node()->FindDeep("arrow")) arrow->localPosition.x = arrowX;
  // The lit cell, the label and the paid multiple all come from the same arrowX, so the player
  // gets what is shown.
  mulIdx = CellAt(arrowX);
  multiplecount = mulCells[mulIdx];
  for (size_t i = 0; i < redBars.size(); ++i) Show(redBars[i].get(), int(i) == mulIdx);
  if (Node* b = Up(5)) SetText(b->FindDeep("num"), "+" + std::to_string(MulSaturated(curlvcoin, multiplecount)));
}

// --- buttons ---

void ResultUI::OnAdMultiples() {
  if (bLeft) return;
  // Stopping the arrow first freezes multiplecount at the cell the player pressed on; the reward
  // callback reads it much later.
  UIBase::DelTime(this, "multiples_bar");
  UIBase::Ins()->UpTouchLock(kMulLock);
  Node* num = size_t(mulIdx) < mulNums.size() ? mulNums[size_t(mulIdx)].get() : nullptr;
  CompRef<ResultUI> self(this);
  auto request = [self] {
    // Released before the window is looked up, so the lock goes even when the window has closed
    // during the number's bump.
    UIBase::Ins()->UnTouchLock(kMulLock);
    ResultUI* r = self.get();
    if (!r) return;
    // Read before the ad is run, so the report below carries the level as it stood at the press.
    const int lv = User() ? User()->lv : 0;
    GameUIServices::RunAd(EmAdType::REWARD, [self] {
      ResultUI* rr = self.get();
      UserData* u = User();
      // A reward that comes after the window moved on pays nothing.
      if (!rr || !u || !rr->_CanPay()) return;
      rules::ContinueMultiplied(*u, u->GetCurLvCoin(), u->GetCurBarTolvCoin().get(), rr->multiplecount);
      rr->GoLv(true);
    });
    GameUIServices::MultipleRewardGotBtn();
    GameUIServices::ClickGotBtn(lv, 1);
  };
  // With the number's node the ad waits for its bump and a pause, 0.3 + 0.3 + 0.6 = 1.2 seconds.
  // Without it the ad is asked for at once.
  if (!num) return request();
  Sequence s;
  s.Append(Tween::Scale(num, 1.5f, 0.3f)).Append(Tween::Scale(num, 1.0f, 0.3f)).AppendInterval(0.6f).AppendCallback(request);
}

void ResultUI::OnRewardNext() {
  UserData* u = User();
  if (!u || bLeft) return;
  UIBase::DelTime(this, "multiples_bar");
  // Booked before GoLv, which opens the next level once the window has closed. The bLeft test
  // above keeps a second press from paying again.
  rules::Continue(*u, u->GetCurLvCoin(), u->GetCurBarTolvCoin().get(), curSkinId);
  GameUIServices::ClickGotBtn(u->lv, 0);
  GoLv(true);
  GameUIServices::RunAd(EmAdType::INTERSTITIAI);
}

void ResultUI::OnReplaceSkinNext() {
  UserData* u = User();
  if (!u || bLeft) return;
  // The two skin buttons make the same call and differ only in the last argument. curSkinId was
  // set when the skin bar was started.
  rules::TakeBarSkin(*u, curSkinId, true);
  GoLv(true);
  GameUIServices::ItemProgressRewardGotSkinBtn();
}

void ResultUI::OnNoReplaceSkinNext() {
  UserData* u = User();
  if (!u || bLeft) return;
  rules::TakeBarSkin(*u, curSkinId, false);
  GoLv(true);
}

void ResultUI::OnSkinRewardNext() {
  CompRef<ResultUI> self(this);
  // The reward is booked inside the callback, since the window may have closed while the ad ran;
  // the check is made then and not at the press.
  GameUIServices::RunAd(EmAdType::REWARD, [self] {
    ResultUI* r = self.get();
    UserData* u = User();
    if (!r || !u || !r->_CanPay()) return;
    rules::ReceiveBarSkinForAd(*u, r->curSkinId);
    r->GoLv(true);
    UIBase::PlaySound("get_item");
    GameUIServices::ItemProgressRewardGotSkinBtn();
  });
}

// Stands in for the button on show that needs no reward ad. Challenges are tested first because
// both their win and their loss lead back to the list; a full skin bar turns the skin down instead
// of taking the plain Next.
void ResultUI::OnBackAction() {
  UserData* u = User();
  if (!u || bLeft) return;
  if (u->emlvt == EmLvType::DIFFICULTY) return OnBackDifficultyUI();
  if (!bWin) return OnReset();
  if (skinBarFull) return OnNoReplaceSkinNext();
  OnRewardNext();
}

void ResultUI::OnAdSkip() {
  CompRef<ResultUI> self(this);
  GameUIServices::RunAd(EmAdType::REWARD, [self] {
    ResultUI* r = self.get();
    if (!r || !r->_CanPay()) return;
    // This way out doesn't pass through GoLv, so it sets the mark itself, before closing, to stop
    // the other buttons from acting meanwhile. The event goes out once the window has closed.
    r->bLeft = true;
    UIBase::Ins()->ClosePOPWin([] { LocalEvent::Send("result_game", true); });
  });
}

void ResultUI::OnReset() {
  if (bLeft) return;
  GoLv(false);
  GameUIServices::RunAd(EmAdType::INTERSTITIAI);
}

void ResultUI::OnExtraStar() {
  CompRef<ResultUI> self(this);
  GameUIServices::RunAd(EmAdType::REWARD, [self] {
    ResultUI* r = self.get();
    UserData* u = User();
    if (!r || !u || !r->_CanPay()) return;
    // Stored and paid at once: the stars' flight that follows only shows it.
    const rules::ExtraStar got = rules::AddExtraStar(*u, r->curstar, ChallengeCoin(u->lv));
    if (!got.given) return;
    Node* stars = r->node()->FindDeep("stars");
    const int first = got.from;
    // Counts the stars still in flight. Starting from one star, first is 1 and left is 2: star1
    // lands after 0.5 seconds and star2 after 0.6.
    auto left = std::make_shared<int>(3 - first);
    // Must be 3 before the stars land, because BackDifficultyUI stores curstar.
    r->curstar = 3;
    for (int i = first, k = 0; i <= 2; ++i, ++k) {
      UIBase::Ins()->UpTouchLock(kStarLock);
      Node* anim = r->node()->FindDeep("animStar" + std::to_string(i));
      Node* star = stars ? stars->FindChild("star" + std::to_string(i)) : nullptr;
      Node* notstar = stars ? stars->FindChild("notstar" + std::to_string(i)) : nullptr;
      if (anim && star) anim->SetPosition(star->position());
      if (anim) {
        Show(anim, true);
        anim->localScale = {5, 5, 0.5f};
        anim->SetLocalEulerAngles({0, 0, 200});
      }
      NodeRef a(anim), s(star), ns(notstar);
      auto land = [self, a, s, ns, left] {
        Show(s.get(), true);
        Show(ns.get(), false);
        Show(a.get(), false);
        // Only the last star to land goes on; after a pause of 0.5 seconds it frees the touch lock
        // and returns to the challenge list.
        if (--*left > 0) return;
        ResultUI* rr = self.get();
        if (!rr) return;
        UIBase::AddTimeOnce([self] {
          UIBase::Ins()->UnTouchLock(kStarLock);
          if (ResultUI* r3 = self.get()) r3->BackDifficultyUI();
        }, 0.5f, rr);
      };
      float dur = 0.5f + 0.1f * float(k);
      // A missing flying star counts as landed at once; otherwise the count would never reach 0
      // and the window would stay locked.
      if (!anim) {
        land();
        continue;
      }
      UIBase::AddTimePr([a, land](float p) {
        if (Node* n = a.get()) {
          // The star comes in at five times its size, turned by 200 degrees, and settles upright
          // at its own size.
          n->SetLocalEulerAngles({0, 0, 200 * (1 - p)});
          n->localScale = Lerp({5, 5, 0.5f}, {1, 1, 1}, p);
        }
        if (p >= 1) land();
      }, dur, r);
    }
  });
}

void ResultUI::OnBackDifficultyUI() {
  // BackDifficultyUI makes the same test, but without this one a second press would still ask for
  // the ad.
  if (bLeft) return;
  BackDifficultyUI();
  GameUIServices::RunAd(EmAdType::INTERSTITIAI);
}

void ResultUI::BackDifficultyUI() {
  UserData* u = User();
  if (!u || bLeft) return;
  bLeft = true;
  UIBase::DelTime(this, "multiples_bar");
  // Stored before the sync event and before the list opens, so both find the new result.
  rules::StoreChallenge(*u, curstar, ChallengeCoin(u->lv));
  LocalEvent::Send("syncdata");
  UIBase::Ins()->ClosePOPWin([] { ResultFlow::OpenChallengeList(); });
}

// Closes the window and opens the next step only after that. It books no reward, so a winning
// caller must do so first; win false leads to the same close without a win.
void ResultUI::GoLv(bool win) {
  if (bLeft) return;
  bLeft = true;
  UIBase::DelTime(this, "multiples_bar");
  UIBase::Ins()->ClosePOPWin([win] { ResultFlow::NextLevel(win); });
}

}  // namespace unpark

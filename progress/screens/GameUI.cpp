/*
 * Runs the display around a level: it wires the buttons, fits the bars to the screen and decides
 * at each level start which buttons show. Start does the wiring and layout, and Init follows as
 * the entrance animation's callback; it subscribes to "start_game", so later levels come in
 * through StartGame(true). Timers begun in Init pace the ads and refresh the dots. The level
 * buttons act by sending events, the others by opening windows, and the record is fetched afresh
 * through User() wherever it is needed.
 */
#include "progress/screens/GameUI.h"

#include <algorithm>
#include <utility>

#include "board/GameModel.h"
#include "board/LotFraming.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/UITemplates.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/GameUICaptions.h"
#include "progress/screens/GameUIServices.h"
#include "progress/screens/HudLayout.h"
#include "progress/screens/TemplateTexts.h"
#include "progress/record/UserData.h"
#include "progress/rules/ResultRules.h"

namespace unpark {

using namespace gameui;

namespace {
// Tutorial step numbers (the tutorial owns them; the screens only ask whether one is pending).
constexpr int32_t kNoviceDifficulty = 3, kNoviceSlot = 4, kNoviceSkin = 5, kNoviceHome = 6;

constexpr const char* kDifficultyUI = "prefabs/difficultyui";
constexpr const char* kSkinUI = "prefabs/skinui";
constexpr const char* kTaskUI = "prefabs/taskui";
constexpr const char* kHomeUI = "prefabs/home";
constexpr const char* kChristmasUI = "prefabs/christmasui";
constexpr const char* kSignUI = "prefabs/signui";
constexpr float kCoinBarInset = 24;

UserData* User() { return UserData::user.get(); }

// The season is judged in the player's local time, with the zone offset taken for that same
// moment.
bool ChristmasActive() {
  int64_t now = Clock::NowMs();
  return GameModel::IsChristmasActive(now, Clock::Wall().LocalOffsetMinutes(now));
}
}  // namespace

void GameUI::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<GameUI>(); });
}

bool GameUI::ScreenAvailable(const std::string& winPath) { return HasTemplate(winPath); }

// Gives null both when the column is missing and when it has no such child, so callers must allow
// for null.
Node* GameUI::Left(const char* name) const { return left ? left->FindChild(name) : nullptr; }
Node* GameUI::Right(const char* name) const { return right ? right->FindChild(name) : nullptr; }
Node* GameUI::Bottom(const char* name) const { return bottom ? bottom->FindChild(name) : nullptr; }

void GameUI::Start() {
  Node* n = node();
  top = n->FindChild("top");
  bottom = n->FindChild("bottom");
  left = n->FindChild("left");
  right = n->FindChild("right");
  challengeBtn = n->FindDeep("challengeBtn");
  skinBtn = Left("btn1");
  // "btn4" exists in both columns: the left one opens the tasks, the right one the seasonal page.
  taskBtn = Left("btn4");
  homeBtn = n->FindDeep("homeBtn");

  NewButton::Bind(Bottom("resetBtn"), [this] { OnResetBtn(); });
  NewButton::Bind(Bottom("skipBtn"), [this] { OnSkipBtn(); });
  NewButton::Bind(Bottom("hintBtn"), [this] { OnHintBtn(); });
  NewButton::Bind(Left("btn3"), [this] { OnBackToOrdinaryLv(); });
  NewButton::Bind(challengeBtn.get(), [this] { OnChallengeBtn(); });
  NewButton::Bind(skinBtn.get(), [this] { OnSkinBtn(); });
  NewButton::Bind(taskBtn.get(), [this] { OnTaskBtn(); });
  NewButton::Bind(homeBtn.get(), [this] { OnHome(); });
  NewButton::Bind(Right("btn4"), [this] { OnChristmaxBtn(); });
  NewButton::Bind(n->FindDeep("settingBtn"), [this] { OnSettingBtn(); });

  GameUIServices::FinishLoading();
  UIBase* ui = UIBase::Ins();
  for (Node* group : {bottom.get(), left.get(), right.get()}) PutCaptionsUnderIcons(group);
  for (const char* label : {"levels", "steps", "times"}) PutPillUnder(top ? top->FindChild(label) : nullptr);
  ShowCoinBar();
  // Comes after ShowCoinBar, so the coin bar already hangs under this node when its texts are gone
  // through.
  LocalizeTemplateTexts(n);
  // The bars are anchored to the canvas's edges, which already follow the screen's shape: they only
  // keep clear of the safe area (and, in landscape, of the board's sides).
  LayOutHud();
  // The animation may outlast the screen, so the callback checks the reference before calling
  // Init.
  CompRef<GameUI> self(this);
  ui->EnterAnim(top.get(), left.get(), right.get(), bottom.get(), nullptr, [self] {
    if (GameUI* g = self.get()) g->Init();
  }, nullptr);
  if (Node* canvas = ui->GetCurCanvas())
    if (Node* ad = canvas->FindDeep("adbottom"))
      if (auto* rt = ad->GetComponent<RectTransform>()) {
        // The ad strip spans the full width at the bottom edge: with a height of 1280 it sits at y
        // = -640.
        rt->sizeDelta = {float(ui->uiwidth), ui->bannerHeight};
        rt->SetAnchoredPosition({0, -ui->uiheight / 2.0f});
      }
}

void GameUI::ShowCoinBar() {
  if (!top || top->FindChild("coinbar")) return;
  Node* bar = UITemplates::Instantiate("prefabs/iconbarui", top.get());
  if (!bar) return;
  // This name is what the check at the top looks for, so a second call adds no second bar.
  bar->name = "coinbar";
  // In the top bar's right corner; the title between the corners gives it room.
  if (auto* rt = bar->GetComponent<RectTransform>()) rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
  // Anchor and pivot are the top right corner, so negative offsets move the bar inwards.
  bar->localPosition = {-kCoinBarInset, -kCoinBarInset, 0};
  // Only a title whose anchors share one x is narrowed, since only then is sizeDelta.x its width.
  // The bar's room is taken off both sides to keep a centred title clear: with a reference width
  // of 720 and a bar of 160, at most 720 - 2 * (160 + 24 + 10) = 332 remains.
  if (Node* title = top->FindChild("levels"))
    if (auto* rt = title->GetComponent<RectTransform>(); rt && rt->anchorMin.x == rt->anchorMax.x)
      if (auto* brt = bar->GetComponent<RectTransform>())
        rt->sizeDelta.x = std::min(rt->sizeDelta.x, Canvas::kReferenceWidth - 2 * (brt->sizeDelta.x + kCoinBarInset + 10));
}

void GameUI::LayOutHud() {
  UIBase* ui = UIBase::Ins();
  // Screen pixels are divided by this to get canvas units; falling back to 1 avoids dividing by
  // zero before the scale is known.
  const float k = ui->scaleFactor > 0 ? ui->scaleFactor : 1;
  const Screen::Rect safe = Screen::safeArea();
  const float sw = float(Screen::width()), sh = float(Screen::height());
  HudInsets in;
  // An empty safe area leaves all insets at 0, which means the whole screen is usable.
  if (safe.w > 0 && safe.h > 0) {
    in.left = std::max(0.0f, safe.x) / k;
    in.bottom = std::max(0.0f, safe.y) / k;
    in.right = std::max(0.0f, sw - safe.x - safe.w) / k;
    // The rectangle is measured from the bottom left, so the top inset is what remains above it:
    // height 2400, y 60 and h 2250 leave 90 pixels, or 60 units at scale 1.5.
    in.top = std::max(0.0f, sh - safe.y - safe.h) / k;
  }
  auto* topRt = top ? top->GetComponent<RectTransform>() : nullptr;
  auto* bottomRt = bottom ? bottom->GetComponent<RectTransform>() : nullptr;
  // A missing bar counts as height 0.
  const HudLayout l = LayoutHud(Canvas::CanvasSize(sw, sh), in, topRt ? topRt->sizeDelta.y : 0,
                                bottomRt ? bottomRt->sizeDelta.y : 0);
  if (topRt) {
    // The column edges are fractions of the parent's width; the bar stretches between them, and
    // only its y is moved.
    topRt->anchorMin.x = l.columnLeft;
    topRt->anchorMax.x = l.columnRight;
    top->localPosition = {top->localPosition.x, l.topY, 0};
  }
  if (bottomRt) {
    bottomRt->anchorMin.x = l.columnLeft;
    bottomRt->anchorMax.x = l.columnRight;
    bottom->localPosition = {bottom->localPosition.x, l.bottomY, 0};
  }
  // Both anchors get the same x, which pins each side column to its edge without stretching it.
  for (auto [side, x] : {std::pair{left.get(), l.columnLeft}, std::pair{right.get(), l.columnRight}})
    if (auto* rt = side ? side->GetComponent<RectTransform>() : nullptr) rt->anchorMin.x = rt->anchorMax.x = x;
  // Written before "lot_band" is sent, so listeners find the new band.
  CurrentLotBand() = {l.bandLeft, l.bandRight, l.bandBottom, l.bandTop, true, l.besideBoard ? kRoadRoom : 0.0f};
  LocalEvent::Send("lot_band");
}

void GameUI::Init() {
  // A second run would subscribe twice, and each "start_game" would then count as two levels.
  if (bInited) return;
  bInited = true;
  if (UserData* u = User()) u->InitFirstLogin();
  LocalEvent::On("start_game", "GameUI::OnStartGame", [this] {
    // Counted for ad callbacks, which compare it with the value they saw when the ad was asked
    // for.
    ++levelStarts;
    StartGame(true);
  }, this);
  // The level already on the board gets its buttons without the tutorial bubbles, and levelStarts
  // stays 0.
  StartGame(false);

  // Counts seconds since this screen was set up, and only while the player is past ordinary level
  // 2.
  if (UserData* u = User()) u->tointerstitialtime = 0;
  UIBase::AddTime([] {
    if (UserData* u = User(); u && u->ordinarylv > 2) u->tointerstitialtime += 1;
  }, 1.0f, this, "tointerstitialtime", true);
  UIBase::AddTime([this] { RefreshDots(); }, 0.5f, this, "tasktime", true);
  LocalEvent::On("update_christmasBtn", "GameUI::OnUpdateChristmasBtn", [this] { RefreshChristmasBar(); }, this);
}

// Visibility is settled in passes, and a later pass overrules an earlier one: first whole columns
// by level type, then the tutorial, then the level gates, and last the screens that are available.
// Moving the last pass up would let a button appear that leads nowhere.
void GameUI::StartGame(bool ble) {
  UserData* u = User();
  if (!u) return;
  Show(Bottom("skipBtn"), false);
  Show(Bottom("hintBtn"), false);
  const bool ordinary = u->emlvt == EmLvType::ORDINARY;
  if (Node* l = left.get())
    for (int i = 0; i < l->childCount(); ++i) {
      Node* c = l->child(i);
      // Ordinary levels show the whole left column except "btn3", the way back; other levels show
      // nothing but "btn3".
      Show(c, ordinary ? c->name != "btn3" : c->name == "btn3");
    }
  if (Node* r = right.get())
    for (int i = 0; i < r->childCount(); ++i) Show(r->child(i), ordinary || r->child(i)->name == "settingBtn");

  const bool hasChallenge = ScreenAvailable(kDifficultyUI), hasSkin = ScreenAvailable(kSkinUI);
  UIBase* ui = UIBase::Ins();
  Node* chRed = challengeBtn ? challengeBtn->FindChild("redPoint") : nullptr;
  if (ble) {
    if (hasChallenge && GameUIServices::IsNovice(kNoviceDifficulty))
      if (Node* b = challengeBtn.get()) {
        Show(b, true);
        // The wiggle and the 0.2 second delay outlive this call, so the nodes are held by
        // references that are checked again before use.
        NodeRef red(chRed);
        NodeRef bref(b);
        Wiggle(b, [ui, bref, red] {
          UIBase::AddTimeOnce([ui, bref, red] {
            Node* btn = bref.get();
            if (!btn) return;
            Vec3 p = CanvasCentred(btn);
            // The bubble points below the button's centre by 50 units times the scale, so 100 at
            // scale 2.
            p.y -= 50 * ui->scaleFactor;
            ui->ShowBubbleClick(true, p, L("challenge_l_i_u"), [red] { Show(red.get(), true); });
          }, 0.2f, bref);
        });
      }
    if (hasSkin && GameUIServices::IsNovice(kNoviceSkin))
      if (Node* b = skinBtn.get()) {
        Show(b, true);
        NodeRef bref(b);
        Wiggle(b, [ui, bref] {
          Node* btn = bref.get();
          if (!btn) return;
          Vec3 p = CanvasCentred(btn);
          p.y -= 50 * ui->scaleFactor;
          ui->ShowBubbleClick(false, p, L("skin_check"), nullptr);
        });
      }
  } else if (u->lv > 8 && !u->novices.Contains(kNoviceDifficulty)) {
    // On the screen's first showing a dot stands in for the bubble, from level 9 on, until the
    // tutorial step is recorded.
    Show(chRed, true);
  }

  Show(taskBtn.get(), ordinary && u->lv >= 13);
  Show(homeBtn.get(), ordinary && u->lv >= 4);
  Node* sockBtn = Right("btn4");
  // Needs an ordinary level, a high enough level number and a date within the season.
  bool seasonal = ordinary && u->lv >= GameModel::christams_changeCar_lv && ChristmasActive();
  Show(sockBtn, seasonal);
  if (seasonal) RefreshChristmasBar();

  // Screens that do not ship yet keep their buttons out of sight.
  if (!hasChallenge) Show(challengeBtn.get(), false);
  if (!hasSkin) Show(skinBtn.get(), false);
  if (!ScreenAvailable(kTaskUI)) Show(taskBtn.get(), false);
  if (!ScreenAvailable(kHomeUI)) Show(homeBtn.get(), false);
  if (!ScreenAvailable(kChristmasUI)) Show(sockBtn, false);

  if (u->ordinarylv > 2 && u->IsCanSignIn() && ScreenAvailable(kSignUI)) ui->ShowPOPWin(kSignUI);
}

void GameUI::RefreshDots() {
  UserData* u = User();
  if (!u) return;
  Show(taskBtn ? taskBtn->FindChild("redPoint") : nullptr, u->IsCanGetTask());
  // Two reasons for one dot: new marks, or the slot tutorial still open at exactly ordinary level
  // 10. At level 11 the second reason lapses.
  bool skinDot = !u->newMarks.empty() || (u->ordinarylv == 10 && !u->novices.Contains(kNoviceSlot));
  Show(skinBtn ? skinBtn->FindChild("redPoint") : nullptr, skinDot);
  bool homeDot = u->ordinarylv > 3 && !u->novices.Contains(kNoviceHome);
  Show(homeBtn ? homeBtn->FindChild("redPoint") : nullptr, homeDot);
}

void GameUI::RefreshChristmasBar() {
  UserData* u = User();
  Node* b = Right("btn4");
  if (!u || !b) return;
  // Below the overall total the bar shows the day's share, so 5 of a daily 20 would give 0.25;
  // once the total is reached it stays full whatever the day's count. Without the casts integer
  // division would give 0 until the day's quota was met.
  float fill = u->sockSum < GameModel::christams_sockSum
                   ? float(u->dailySock) / float(GameModel::christams_dailySock)
                   : 1.0f;
  SetFill(b->FindDeep("bar"), fill);
}

void GameUI::OnResetBtn() {
  LocalEvent::Send("reset_game");
  Node* skip = Bottom("skipBtn");
  // StartGame hides both buttons, so the first restart of a level brings them up and the next one
  // hides them again.
  Show(skip, !Shown(skip));
  Node* hint = Bottom("hintBtn");
  Show(hint, !Shown(hint));
}

void GameUI::OnSkipBtn() {
  CompRef<GameUI> self(this);
  int64_t level = levelStarts;
  GameUIServices::RunAd(EmAdType::REWARD, [self, level] {
    // A reward that arrives after the level changed skips nothing.
    GameUI* g = self.get();
    if (!g || g->levelStarts != level) return;
    LocalEvent::Send("result_game", true);
  });
}

void GameUI::OnHintBtn() {
  CompRef<GameUI> self(this);
  int64_t level = levelStarts;
  GameUIServices::RunAd(EmAdType::REWARD, [self, level] {
    GameUI* g = self.get();
    // Same rule as for skipping: a hint earned on one level start is dropped once another has
    // begun.
    if (!g || g->levelStarts != level) return;
    LocalEvent::Send("show_bestoutcar");
  });
}

void GameUI::OnChallengeBtn() {
  if (!ScreenAvailable(kDifficultyUI)) return;
  UIBase::Ins()->MoveWinAinm(kDifficultyUI, false);
  // Sent at each opening, whether or not the step is pending. An "end" carries zero position and
  // size, where a "start" carries those of the button to frame.
  LocalEvent::Send("novice", kNoviceDifficulty, std::string("end"), Vec3{}, Vec2{});
  Show(challengeBtn ? challengeBtn->FindChild("redPoint") : nullptr, false);
}

void GameUI::OnSkinBtn() {
  if (!ScreenAvailable(kSkinUI)) return;
  // The buy button belongs to the page, so its position can be read only in this callback, once
  // the page is there.
  UIBase::Ins()->MoveWinAinm(kSkinUI, true, {}, [](Node* page) {
    if (GameUIServices::IsNovice(kNoviceSlot)) {
      Node* buy = page ? page->FindDeep("slotBuyBtn") : nullptr;
      Vec3 p = buy ? UIBase::Ins()->LayerPosition(buy) : Vec3{};
      // The hole takes the button's drawn size, so it frames the button at any screen shape.
      LocalEvent::Send("novice", kNoviceSlot, std::string("start"), p, UIBase::DrawnSize(buy));
    }
    LocalEvent::Send("novice", kNoviceSkin, std::string("end"), Vec3{}, Vec2{});
  });
}

void GameUI::OnTaskBtn() {
  if (ScreenAvailable(kTaskUI)) UIBase::Ins()->MoveWinAinm(kTaskUI, true);
}

void GameUI::OnHome() {
  if (ScreenAvailable(kHomeUI)) UIBase::Ins()->MoveWinAinm(kHomeUI, false);
}

void GameUI::OnChristmaxBtn() {
  if (ScreenAvailable(kChristmasUI)) UIBase::Ins()->MoveWinAinm(kChristmasUI, false);
}

void GameUI::OnSettingBtn() { UIBase::Ins()->ShowPOPWin("prefabs/settingui"); }

void GameUI::OnBackToOrdinaryLv() {
  UserData* u = User();
  if (!u) return;
  // May run much later, from the answer to the question, so it fetches the record again. The
  // record is changed before the two events go out, so their listeners see the level already left.
  auto leave = [] {
    UserData* v = User();
    if (!v) return;
    rules::LeaveSpecialLevel(*v);
    LocalEvent::Send("syncdata");
    LocalEvent::Send("start_game");
  };
  // Leaving a boss or rescue level gives it up for good, so the player is asked first.
  if (u->emlvt == EmLvType::BIGCAR || u->emlvt == EmLvType::BOSS)
    return UIBase::Ins()->ShowHintUI_YESNO(L("leave_special_level"), leave, nullptr);
  // Level types other than those two are left at once, without a question.
  leave();
}

}  // namespace unpark

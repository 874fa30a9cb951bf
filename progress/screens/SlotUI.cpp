/*
 * Carries a spin from the tap to the prize, with state_ deciding what may happen next. A bought or
 * ad-paid spin goes through Play, which draws and records the prize first, so the rest is display.
 * Update then lands the reels on the drawn symbols, ShowPrize presents the coins or the skin, and
 * Init returns the machine to idle. Play takes the input lock, and locked_ remembers whether it is
 * still held so that it is given back once.
 */
#include "progress/screens/SlotUI.h"

#include <cmath>

#include "engine/tween/Tween.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/Widgets.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/record/UserData.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/GameUIServices.h"
#include "progress/screens/RewardUI.h"
#include "progress/screens/ShopScreens.h"
#include "tables/CsvManager.h"

namespace unpark {

using namespace gameui;
using namespace shopui;

namespace {

// The reel symbols as drawn: 0 the coin, 3..8 a skin kind (ordinary, rare), 1 and 2 fillers.
// Skin symbols show a skin of their kind; the rare ones on a richer tile.
struct Symbol {
  const char* label;
  const char* icon;
  Color color;
};
const Symbol kSymbols[rules::kSlotSymbols] = {
    {"$", "gameres/common/coin", {0.98f, 0.78f, 0.22f, 1}},
    {"7", "", {0.93f, 0.35f, 0.38f, 1}},
    {"BAR", "", {0.55f, 0.45f, 0.85f, 1}},
    {"", "gameres/skin/2003", {0.70f, 0.88f, 0.62f, 1}},
    {"", "gameres/skin/2013", {0.96f, 0.80f, 0.35f, 1}},
    {"", "gameres/skin/3001", {0.72f, 0.86f, 0.97f, 1}},
    {"", "gameres/skin/3004", {0.96f, 0.80f, 0.35f, 1}},
    {"", "gameres/skin/1002", {0.99f, 0.75f, 0.55f, 1}},
    {"", "gameres/skin/1005", {0.96f, 0.80f, 0.35f, 1}},
};

// The % operator keeps the sign of a negative number, so the count is added before the second one:
// with nine symbols, -1 becomes 8.
int Wrap(int s) { return ((s % rules::kSlotSymbols) + rules::kSlotSymbols) % rules::kSlotSymbols; }

int DrawInt(int lo, int hi) {
  // Without a random source the draw falls back to its lower bound.
  auto& r = UserData::randomInt.value();
  return r ? r(lo, hi) : lo;
}

}  // namespace

void SlotUI::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<SlotUI>(); });
}

void SlotUI::Start() {
  Node* n = node();
  for (int k = 0; k < 3; ++k) reels_[size_t(k)] = NodeRef(n->FindDeep("reel" + std::to_string(k)));
  buyBtn_ = NodeRef(n->FindDeep("slotBuyBtn"));
  freeBtn_ = NodeRef(n->FindDeep("slotFreeBtn"));
  figure_ = NodeRef(n->FindDeep("figure"));
  prizeTxt_ = NodeRef(n->FindDeep("prizeTxt"));
  Show(prizeTxt_.get(), false);
  NewButton::Bind(buyBtn_.get(), [this] { OnBuyBtn(); });
  NewButton::Bind(freeBtn_.get(), [this] { OnFreeBtn(); });
  table_ = rules::SlotPrizes::FromTables(Tables());
  SetBuyBtnNum();
  // A resting arrangement: the reels a step or two apart.
  int r = DrawInt(0, 6), p = DrawInt(0, 4);
  static const int kOffsets[4][3] = {{0, 1, 0}, {0, 1, 2}, {0, 0, 1}, {0, 1, 1}};
  for (int k = 0; k < 3; ++k) {
    // The index may go below zero here: r = 6 with the offset 2 gives 2 - 6 - 2 = -6, which wraps
    // to symbol 3.
    resting_[size_t(k)] = Wrap(2 - r - kOffsets[p][k]);
    ShowReel(k, 0, resting_[size_t(k)]);
  }
  Figure("stand");
}

void SlotUI::OnDestroy() {
  // The prize is in the record already; what is left is the input lock and the spin's sound.
  if (locked_) UIBase::Ins()->UnTouchLock(kLock);
  locked_ = false;
  if (state_ != 0) UIBase::DelSoundAll("slot_start");
}

void SlotUI::SetBuyBtnNum() {
  Node* b = buyBtn_.get();
  UserData* u = User();
  if (!b || !u) return;
  rules::SlotPrice p = rules::SlotPriceOf(*u);
  SetText(b->FindDeep("num"), p.ticket ? "x1" : std::to_string(p.coins));
  Show(b->FindDeep("ticket"), p.ticket);
  Show(b->FindDeep("icon"), !p.ticket);
  Show(b->FindDeep("icon1"), !p.ticket && p.firstOfDay);
}

void SlotUI::OnBuyBtn() {
  UserData* u = User();
  // Any state but idle refuses a tap, so a second spin can't be paid for while one runs or its
  // prize is showing.
  if (!u || state_ != 0) return;
  if (rules::PayForSpin(*u)) {
    SetBuyBtnNum();
    Play();
  } else {
    NotEnoughCoins();
  }
  // Sent after Play, which reads the same novice step for its draw, and sent also when the payment
  // failed.
  if (GameUIServices::IsNovice(kNoviceSlot)) LocalEvent::Send("novice", kNoviceSlot, std::string("end"), Vec3{}, Vec2{});
}

void SlotUI::OnFreeBtn() {
  if (state_ != 0) return;
  CompRef<SlotUI> self(this);
  GameUIServices::RunAd(EmAdType::REWARD, [self] {
    // The ad ends later: by then the machine may be gone or another spin under way, so both are
    // checked again.
    if (SlotUI* s = self.get(); s && s->state_ == 0) s->Play();
  });
}

void SlotUI::Play() {
  UserData* u = User();
  if (!u) return;
  prize_ = rules::DrawAndRecord(*u, table_, GameUIServices::IsNovice(kNoviceSlot), DrawInt);
  Saved();
  state_ = 1;
  t_ = 0;
  stopped_ = {};
  UIBase::Ins()->UpTouchLock(kLock);
  locked_ = true;
  UIBase::PlaySound("slot_start", "slot_start");
}

// Draws reel k with symbol `centre` on the middle tile s2, shifted down by `offset`. Tiles s0 to
// s4 sit at 260, 130, 0, -130 and -260, and a higher tile shows a higher symbol index. An offset
// of one full pitch therefore looks the same as centre + 1 with no offset, which lets Update step
// the index without a visible jump.
void SlotUI::ShowReel(int k, float offset, int centre) {
  Node* reel = reels_[size_t(k)].get();
  if (!reel) return;
  bool blur = state_ == 1 && !stopped_[size_t(k)];
  for (int i = 0; i < 5; ++i) {
    Node* tile = reel->FindDeep("s" + std::to_string(i));
    if (!tile) continue;
    const Symbol& s = kSymbols[Wrap(centre + 2 - i)];
    tile->localPosition.y = float(2 - i) * kPitch - offset;
    if (auto* img = tile->GetComponent<UIImage>()) {
      img->color = s.color;
      img->alpha = blur ? 0.75f : 1;
    }
    SetTxt(tile, s.label);
    Node* icon = tile->FindChild("icon");
    Show(icon, s.icon[0] != 0);
    SetSprite(icon, s.icon);
    if (auto* img = icon ? icon->GetComponent<UIImage>() : nullptr) img->alpha = blur ? 0.6f : 1;
  }
}

void SlotUI::Figure(const char* mood) {
  // The figure's face for its mood: standing by, building up, cheering, disappointed.
  const std::string m = mood;
  const char* face = m == "loop" ? "gameres/face/face_5" : m == "win" ? "gameres/face/face_3"
                     : m == "lose" ? "gameres/face/face_10" : "gameres/face/face_1";
  SetSprite(figure_.get(), face);
  if (m == "win" || m == "lose") {
    UIBase::PlaySound(m == "win" ? "gachawin" : "gachalose");
    // The cheering and the disappointed face last a second. "loop" has no timer and stays until
    // another mood replaces it.
    CompRef<SlotUI> self(this);
    UIBase::AddTimeOnce([self] {
      if (SlotUI* s = self.get()) s->Figure("stand");
    }, 1.0f, this);
  }
}

void SlotUI::Update(float dt) {
  if (state_ != 1) return;
  t_ += dt;
  for (int k = 0; k < 3; ++k) {
    size_t i = size_t(k);
    // The reels stop at 0.4, 1.0 and 1.6 seconds.
    float stopAt = kFirstStop + float(k) * kStopGap;
    if (t_ < stopAt) {
      offset_[i] += kSpinSpeed * dt;
      // A slow frame can pass several symbols: 0.1 seconds moves the reel 260 units, which is two
      // steps.
      while (offset_[i] >= kPitch) {
        offset_[i] -= kPitch;
        resting_[i] = Wrap(resting_[i] + 1);
      }
      ShowReel(k, offset_[i], resting_[i]);
      continue;
    }
    // Stopping: lands on the prize's symbol with a small bounce.
    float since = t_ - stopAt;
    // Runs once per reel, in the first frame past its stop time. The spinning index is dropped for
    // the drawn symbol, so where the reel happened to be has no effect on the result.
    if (!stopped_[i]) {
      stopped_[i] = true;
      resting_[i] = prize_.reels[i];
      // Only a draw whose first two symbols match changes the face: it builds up at the first
      // stop, and at the second the drawn third symbol picks win or lose.
      if (k == 0 && prize_.reels[0] == prize_.reels[1]) Figure("loop");
      if (k == 1 && prize_.reels[0] == prize_.reels[1]) Figure(prize_.reels[2] == prize_.reels[0] ? "win" : "lose");
    }
    // A damped swing that starts 45 units above the rest position, as ShowReel subtracts the
    // offset. By 0.35 seconds it is below 1.4 units, so cutting it to 0 doesn't show.
    float bounce = since < 0.35f ? -45 * std::exp(-since * 10) * std::cos(since * 22) : 0;
    ShowReel(k, bounce, resting_[i]);
  }
  // Two seconds after the start, which leaves the last reel time to finish its 0.35 second bounce.
  if (t_ >= kFirstStop + 2 * kStopGap + 0.4f) {
    state_ = 2;
    UIBase::DelSoundAll("slot_start");
    UIBase::PlaySound("slot_end");
    ShowPrize();
  }
}

// Pulses the middle tiles of the reels marked in prize_.twinkle, then shows the prize. The pulse
// takes four tweens of 0.2 seconds, hence the wait of 0.9; with nothing to pulse it is 0.1.
void SlotUI::ShowPrize() {
  bool any = false;
  for (int k = 0; k < 3; ++k) {
    if (!prize_.twinkle[size_t(k)]) continue;
    Node* reel = reels_[size_t(k)].get();
    Node* mid = reel ? reel->FindDeep("s2") : nullptr;
    if (!mid) continue;
    any = true;
    Sequence s;
    s.Append(Tween::Scale(mid, 0.8f, 0.2f)).Append(Tween::Scale(mid, 1.0f, 0.2f));
    s.Append(Tween::Scale(mid, 0.8f, 0.2f)).Append(Tween::Scale(mid, 1.0f, 0.2f));
  }
  CompRef<SlotUI> self(this);
  UIBase::AddTimeOnce([self] {
    SlotUI* s = self.get();
    if (!s) return;
    // A copy, because the reward window's callbacks use it even if the machine has been destroyed
    // by then.
    const rules::SlotPrize p = s->prize_;
    if (p.skin.skinId != 0) {
      GameUIServices::SendEvent(p.skin.rarity != 0 ? "got_rare_item" : "got_ordinary_item");
      UIBase::Ins()->ShowPOPWin(RewardUI::kTemplate, [self, p](Node* content) {
        SlotUI* s2 = self.get();
        // The lock goes as soon as the window is there, so that it can be tapped. state_ stays at
        // 2 until the window's callback runs Init, so no new spin starts behind it.
        if (s2 && s2->locked_) {
          UIBase::Ins()->UnTouchLock(kLock);
          s2->locked_ = false;
        }
        RewardUI* r = content ? content->GetComponent<RewardUI>() : nullptr;
        if (!r) return;
        r->InitKept(p.skin, [self, p] {
          LocalEvent::Send("refreshLotteryItem", p.skin.skinId, p.skin.rarity);
          if (SlotUI* s3 = self.get()) s3->Init();
        });
      });
      return;
    }
    // Coins: credited as they were drawn; the pop-up only shows them.
    Node* txt = s->prizeTxt_.get();
    Show(txt, true);
    SetTxt(txt, "+" + std::to_string(p.gold));
    UIBase::PlaySound(p.gold < 300 ? "levelcoin" : "levelitem");
    if (txt) {
      txt->localScale = {0.5f, 0.5f, 0.5f};
      Tween::Scale(txt, 1.0f, 0.25f).SetEase(Ease::OutBack);
    }
    // Larger sums stay longer: 299 coins for 1 second, 300 for 1.4 and 1000 for 1.8.
    UIBase::AddTimeOnce([self] {
      SlotUI* s2 = self.get();
      if (!s2) return;
      Show(s2->prizeTxt_.get(), false);
      s2->Init();
    }, p.gold < 300 ? 1.0f : p.gold < 1000 ? 1.4f : 1.8f, s);
  }, any ? 0.9f : 0.1f, this);
}

void SlotUI::Init() {
  // After a skin prize the lock is already released, and locked_ keeps it from being released
  // twice.
  if (locked_) UIBase::Ins()->UnTouchLock(kLock);
  locked_ = false;
  state_ = 0;
  t_ = 0;
  offset_ = {};
  SetBuyBtnNum();
}

}  // namespace unpark

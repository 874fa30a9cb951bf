/*
 * Shows one won skin and plays its piece bar from the old count to the new one. Both entry points
 * end in _Show, which fills the window from a SkinReward and starts a chain of timers: a pause,
 * the bar's run, then either the plain ok button or, for a completed skin, the celebration
 * followed by the two equip choices. Input is locked along the completed path until those choices
 * have faded in. The buttons pass their answer to the reward, and _Close runs the caller's
 * callback once the window has closed.
 */
#include "progress/screens/RewardUI.h"

#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/Widgets.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/ResultUI.h"
#include "progress/record/UserData.h"

namespace unpark {

using namespace gameui;

namespace {
constexpr const char* kLock = "reward_turnnode";
UserData* User() { return UserData::user.get(); }
std::string PieceText(int have, int need) { return std::to_string(have) + "/" + std::to_string(need); }
}  // namespace

void RewardUI::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<RewardUI>(); });
}

void RewardUI::_Find() {
  // rewardTip is assigned last, so once it is set the other references have been looked up and the
  // buttons bound. Start and _Show both call this, in whichever order they come, and the buttons
  // still get bound once.
  if (rewardTip) return;
  Node* n = node();
  glow = n->FindDeep("glow");
  rewardImg = n->FindDeep("rewardImg");
  rewardBar = n->FindDeep("rewardBar");
  rewardNum = n->FindDeep("rewardNum");
  rewardTip = n->FindDeep("rewardTip");
  CompRef<RewardUI> self(this);
  auto bind = [self](const char* name, void (RewardUI::*fn)()) {
    if (!self) return;
    NewButton::Bind(self->node()->FindDeep(name), [self, fn] {
      if (RewardUI* r = self.get()) (r->*fn)();
    });
  };
  bind("ok", &RewardUI::OnOKBtn);
  bind("replaceSkin", &RewardUI::OnReplaceSkinNext);
  bind("noReplace", &RewardUI::OnNoReplaceSkinNext);
}

void RewardUI::Start() { _Find(); }

void RewardUI::OnDestroy() {
  // Releases the lock only if this window still holds it, so a window removed in mid-animation
  // does not leave the screen dead to touch.
  if (locked_) UIBase::Ins()->UnTouchLock(kLock);
  locked_ = false;
}

void RewardUI::Update(float) {
  Node* g = glow.get();
  if (!g || !g->activeInHierarchy()) return;
  Vec3 e = g->localRotation.ToEuler();
  // Turns one degree per frame, whatever the frame time, and only while the glow is visible.
  g->SetLocalEulerAngles({0, 0, e.z + 1});
}

void RewardUI::Init(int skinId, int skinRare, std::function<void()> cb, int from) {
  _Show(rules::SkinReward::Open(User(), skinId, skinRare, from), std::move(cb));
}

void RewardUI::InitKept(const rules::SkinReward& kept, std::function<void()> cb) { _Show(kept, std::move(cb)); }

void RewardUI::_Show(const rules::SkinReward& r, std::function<void()> cb) {
  _Find();
  callback = std::move(cb);
  fromui = r.from;
  reward = r;
  const int skinId = r.skinId, skinRare = r.rarity;
  const rules::SkinReward& w = reward;
  if (auto* img = rewardImg ? rewardImg->GetComponent<UIImage>() : nullptr)
    UIBase::Ins()->LoadSprite("gameres/skin/" + std::to_string(skinId), img);
  SetText(rewardTip.get(), L(skinRare != 0 ? "get_rare_skin" : "get_ordinary_skin"));
  SetText(rewardNum.get(), PieceText(w.before, w.need));
  // The casts keep this from being an integer division, which would give 0 for an unfinished bar:
  // 2 of 5 pieces fill 0.4. need must not be 0.
  SetFill(rewardBar.get(), float(w.before) / float(w.need));
  for (const char* name : {"replaceSkin", "noReplace", "ok", "congratulationstxt", "yougottxt"})
    Show(node()->FindDeep(name), false);
  const bool complete = w.Complete();
  if (complete) {
    UIBase::Ins()->UpTouchLock(kLock);
    locked_ = true;
  }
  const int oldPiece = w.before;
  // The pieces gained, spread over the bar's run. With before 2, after 3 and need 5, the fill
  // starts at 0.4, stands at 0.5 when p is 0.5 and ends at 0.6; the text changes only at the end.
  const float s = float(w.after - w.before);
  CompRef<RewardUI> self(this);
  UIBase::AddTimeOnce([self, oldPiece, s, complete] {
    UIBase::AddTimePr([self, oldPiece, s, complete](float p) {
      RewardUI* r = self.get();
      if (!r) return;
      const float need = float(r->reward.need);
      SetFill(r->rewardBar.get(), float(oldPiece) / need + s / need * p);
      if (p < 1) return;
      SetText(r->rewardNum.get(), PieceText(r->reward.after, r->reward.need));
      Node* n = r->node();
      if (!complete) {
        Show(n->FindDeep("replaceSkin"), false);
        Show(n->FindDeep("noReplace"), false);
        Show(n->FindDeep("ok"), true);
        return;
      }
      UIBase::PlaySound("levelitem");
      Show(n->FindDeep("ok"), false);
      // The choices wait for the shared celebration's callback. They are looked up again there,
      // because the window may have gone in the meantime.
      ResultUI::RunFullBar(n, n->FindDeep("bg"), false, r->reward.skinId, {0.56f, 0.41f, 0.56f}, [self] {
        RewardUI* rr = self.get();
        if (!rr) return;
        std::vector<NodeRef> shown;
        for (const char* name : {"replaceSkin", "noReplace", "congratulationstxt", "yougottxt"})
          if (Node* c = rr->node()->FindDeep(name)) {
            Show(c, true);
            SetGroupAlpha(c, 0);
            // Lifts the two choices by 90 from their template position. This adds to the current
            // position, so it may run only once per window.
            if (std::string(name) == "replaceSkin" || std::string(name) == "noReplace") c->localPosition.y += 90;
            shown.emplace_back(c);
          }
        UIBase::AddTimePr([self, shown](float q) {
          for (auto& c : shown) SetGroupAlpha(c.get(), q);
          if (q < 1) return;
          UIBase::Ins()->UnTouchLock(kLock);
          if (RewardUI* done = self.get()) done->locked_ = false;
        }, 0.5f, rr);
        ResultUI::SettlementParticle(rr->node()->FindDeep("bg"), rr);
      });
    }, 0.3f, self.get());
  }, 0.5f, this);
  // A kept reward is in the record before any button is pressed, so its save is requested now and
  // does not depend on the answer.
  if (reward.kept) LocalEvent::Send("syncdata");
}

void RewardUI::_Close() {
  if (bClosing) return;
  bClosing = true;
  UIBase::Ins()->UnTouchLock(kLock);
  locked_ = false;
  // Copied out of the window because the closing callback runs when this object may already be
  // destroyed.
  auto cb = callback;
  UIBase::Ins()->ClosePOPWin([cb] {
    if (cb) cb();
  });
}

void RewardUI::OnOKBtn() {
  if (bClosing) return;
  // false keeps the skin without wearing it; back and noReplace come through here too. A save is
  // requested only if Answer returns true.
  if (UserData* u = User(); u && reward.Answer(*u, false)) LocalEvent::Send("syncdata");
  _Close();
}

void RewardUI::OnNoReplaceSkinNext() { OnOKBtn(); }

void RewardUI::OnReplaceSkinNext() {
  if (bClosing) return;
  if (UserData* u = User(); u && reward.Answer(*u, true)) LocalEvent::Send("syncdata");
  // Only a window opened with from set to 1 announces the worn skin itself.
  if (fromui == 1) LocalEvent::Send("skin_up", reward.skinId);
  LocalEvent::Send("syncdata");
  _Close();
}

}  // namespace unpark

#include "progress/screens/RewardUI.h"

#include <algorithm>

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

void RewardUI::Update(float) {
  Node* g = glow.get();
  if (!g || !g->activeInHierarchy()) return;
  Vec3 e = g->localRotation.ToEuler();
  g->SetLocalEulerAngles({0, 0, e.z + 1});
}

void RewardUI::Init(int skinId, int skinRare, std::function<void()> cb, int from) {
  _Find();
  UserData* u = User();
  rewardSkinId = skinId;
  rewardSkinRare = skinRare;
  callback = std::move(cb);
  fromui = from;
  if (auto* img = rewardImg ? rewardImg->GetComponent<UIImage>() : nullptr)
    UIBase::Ins()->LoadSprite("gameres/skin/" + std::to_string(skinId), img);
  SetText(rewardTip.get(), L(skinRare != 0 ? "get_rare_skin" : "get_ordinary_skin"));
  int oldPiece = std::max(0, u ? u->GetSkinPiece(skinId) : 0);
  maxPiece = MaxPieceFor(skinRare);
  oldPiece = std::min(oldPiece, maxPiece - 1);
  currentPiece = from == 0 ? oldPiece + 1 : maxPiece;
  SetText(rewardNum.get(), PieceText(oldPiece, maxPiece));
  SetFill(rewardBar.get(), float(oldPiece) / float(maxPiece));
  for (const char* name : {"replaceSkin", "noReplace", "ok", "congratulationstxt", "yougottxt"})
    Show(node()->FindDeep(name), false);
  const bool complete = currentPiece >= maxPiece;
  if (complete) UIBase::Ins()->UpTouchLock(kLock);
  const float s = from != 0 ? float(currentPiece - oldPiece) : 1.0f;
  CompRef<RewardUI> self(this);
  UIBase::AddTimeOnce([self, oldPiece, s, complete] {
    UIBase::AddTimePr([self, oldPiece, s, complete](float p) {
      RewardUI* r = self.get();
      if (!r) return;
      SetFill(r->rewardBar.get(), float(oldPiece) / float(r->maxPiece) + s / float(r->maxPiece) * p);
      if (p < 1) return;
      SetText(r->rewardNum.get(), PieceText(r->currentPiece, r->maxPiece));
      Node* n = r->node();
      if (!complete) {
        Show(n->FindDeep("replaceSkin"), false);
        Show(n->FindDeep("noReplace"), false);
        Show(n->FindDeep("ok"), true);
        return;
      }
      UIBase::PlaySound("levelitem");
      Show(n->FindDeep("ok"), false);
      ResultUI::RunFullBar(n, n->FindDeep("bg"), false, r->rewardSkinId, {0.56f, 0.41f, 0.56f}, [self] {
        RewardUI* rr = self.get();
        if (!rr) return;
        std::vector<NodeRef> shown;
        for (const char* name : {"replaceSkin", "noReplace", "congratulationstxt", "yougottxt"})
          if (Node* c = rr->node()->FindDeep(name)) {
            Show(c, true);
            SetGroupAlpha(c, 0);
            if (std::string(name) == "replaceSkin" || std::string(name) == "noReplace") c->localPosition.y += 90;
            shown.emplace_back(c);
          }
        UIBase::AddTimePr([shown](float q) {
          for (auto& c : shown) SetGroupAlpha(c.get(), q);
          if (q >= 1) UIBase::Ins()->UnTouchLock(kLock);
        }, 0.5f, rr);
      });
    }, 0.3f, self.get());
  }, 0.5f, this);
  // A whole skin given away is kept even if the window is never answered.
  if (from == 1) SaveSkinInfo();
}

void RewardUI::SaveSkinInfo() {
  UserData* u = User();
  if (!u || bSaved) return;
  bSaved = true;
  if (rewardSkinRare != 0) {
    if (currentPiece < maxPiece) {
      u->AddSkinPiece(rewardSkinId, currentPiece);
    } else {
      u->AddSkin(rewardSkinId);
      u->RemoveSkinPiece(rewardSkinId);
    }
  } else {
    u->AddSkin(rewardSkinId);
  }
  LocalEvent::Send("syncdata");
}

void RewardUI::_Close() {
  if (bClosing) return;
  bClosing = true;
  UIBase::Ins()->UnTouchLock(kLock);
  auto cb = callback;
  UIBase::Ins()->ClosePOPWin([cb] {
    if (cb) cb();
  });
}

void RewardUI::OnOKBtn() {
  if (fromui == 0) SaveSkinInfo();
  _Close();
}

void RewardUI::OnNoReplaceSkinNext() { OnOKBtn(); }

void RewardUI::OnReplaceSkinNext() {
  if (bClosing) return;
  if (fromui == 0) SaveSkinInfo();
  if (UserData* u = User()) {
    u->RemoveNewMark(rewardSkinId);
    u->SetCurSkin(rewardSkinId);
  }
  if (fromui == 1) LocalEvent::Send("skin_up", rewardSkinId);
  LocalEvent::Send("syncdata");
  _Close();
}

}  // namespace unpark

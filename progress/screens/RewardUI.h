#pragma once
// The window that announces a won skin (slot machine, extra-reward track, seasonal event): one skin
// or skin piece, the piece bar, the completion of rare skins, and the choice to equip the new skin.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/ui/UIEventSystem.h"
#include "progress/rules/SkinRewardRules.h"

namespace unpark {

class RewardUI : public Behaviour, public UIBackHandler {
 public:
  static constexpr const char* kTypeName = "RewardUI";
  static constexpr const char* kTemplate = "prefabs/rewardui";

  NodeRef glow, rewardImg, rewardBar, rewardNum, rewardTip;
  rules::SkinReward reward;  // what was won and what is kept
  int fromui = 0;
  std::function<void()> callback;

  void Start() override;
  void Update(float dt) override;
  // A window taken down by anything but its own answer still gives the input back.
  void OnDestroy() override;
  std::string TypeName() const override { return kTypeName; }

  void Init(int skinId, int skinRare, std::function<void()> cb, int from);
  // Shows a reward the record holds already (the slot machine keeps its prize as it is drawn).
  void InitKept(const rules::SkinReward& kept, std::function<void()> cb);
  void OnOKBtn();
  void OnReplaceSkinNext();
  void OnNoReplaceSkinNext();
  // Back keeps the reward unworn and runs the callback, as the plain answer does.
  void OnBackAction() override { OnOKBtn(); }

  static void RegisterBehaviour();

 private:
  void _Find();
  void _Close();
  void _Show(const rules::SkinReward& r, std::function<void()> cb);
  bool bClosing = false;
  bool locked_ = false;  // holds the input while a completed skin's bar runs
};

}  // namespace unpark

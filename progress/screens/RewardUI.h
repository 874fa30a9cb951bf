#pragma once
// The window that announces a won skin (slot machine, extra-reward track, seasonal event): one skin
// or skin piece, the piece bar, the completion of rare skins, and the choice to equip the new skin.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"

namespace unpark {

class RewardUI : public Behaviour {
 public:
  static constexpr const char* kTypeName = "RewardUI";
  static constexpr const char* kTemplate = "prefabs/rewardui";

  NodeRef glow, rewardImg, rewardBar, rewardNum, rewardTip;
  int rewardSkinId = 0;
  int rewardSkinRare = 0;
  int currentPiece = 0;
  int maxPiece = 1;
  int fromui = 0;
  std::function<void()> callback;

  void Start() override;
  void Update(float dt) override;
  std::string TypeName() const override { return kTypeName; }

  void Init(int skinId, int skinRare, std::function<void()> cb, int from);
  void OnOKBtn();
  void OnReplaceSkinNext();
  void OnNoReplaceSkinNext();
  void SaveSkinInfo();

  // Pieces that complete a skin of this rarity.
  static int MaxPieceFor(int rarity) { return rarity == 0 ? 1 : rarity == 1 ? 3 : 6; }
  static void RegisterBehaviour();

 private:
  void _Find();
  void _Close();
  bool bSaved = false;
  bool bClosing = false;
};

}  // namespace unpark

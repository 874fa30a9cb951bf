#pragma once
// The slot machine on the skin shop's first page: a spin for a ticket, coins or a watched ad, the
// three reels that spin and stop one after another on the prize, the figure's moods, and the prize
// shown (coins, or a skin through the reward window). The prize is in the record before the reels
// move; a machine destroyed mid-spin lets go of the input lock.
#include <array>

#include "engine/Component.h"
#include "engine/Node.h"
#include "progress/rules/SlotRules.h"

namespace unpark {

class SlotUI final : public Behaviour {
 public:
  static constexpr const char* kTypeName = "SlotUI";
  static constexpr const char* kTemplate = "prefabs/slotui";
  static constexpr const char* kLock = "slot";
  static constexpr float kPitch = 130;       // symbol height on a reel
  static constexpr float kSpinSpeed = 2600;  // reel speed while spinning, units per second
  static constexpr float kFirstStop = 0.4f;  // spinning before the first reel stops
  static constexpr float kStopGap = 0.6f;    // between one reel's stop and the next

  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;
  std::string TypeName() const override { return kTypeName; }

  void OnBuyBtn();
  void OnFreeBtn();
  bool spinning() const { return state_ != 0; }
  const rules::SlotPrize& prize() const { return prize_; }
  static void RegisterBehaviour();

 private:
  void SetBuyBtnNum();
  void Play();
  void ShowReel(int k, float offset, int centre);
  void Figure(const char* mood);
  void ShowPrize();
  void Init();

  std::array<NodeRef, 3> reels_;
  NodeRef buyBtn_, freeBtn_, figure_, prizeTxt_;
  rules::SlotPrizes table_;
  rules::SlotPrize prize_;
  int state_ = 0;  // 0 idle, 1 spinning, 2 showing the prize
  float t_ = 0;
  std::array<float, 3> offset_{};
  std::array<int, 3> resting_{};
  std::array<bool, 3> stopped_{};
  bool locked_ = false;
};

}  // namespace unpark

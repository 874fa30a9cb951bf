#pragma once
// An extra-reward track: a bar with chests at their score thresholds, inside the tasks page (task
// track) or the challenge list (challenge track). A reached chest glows and wobbles and opens for
// coins, tickets or a skin; a locked one shows what it holds.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "progress/rules/ExtraRewardRules.h"

namespace unpark {

class ExtraRewardUI : public Behaviour {
 public:
  static constexpr const char* kTypeName = "ExtraRewardUI";
  static constexpr const char* kChallengeTypeName = "ChallengeExtraRewardUI";

  explicit ExtraRewardUI(int type = 0) : type(type) {}

  NodeRef top, content, preItem;
  int type = 0;  // 0: the task track, any other value: the challenge track

  void Start() override;
  void Update(float dt) override;
  std::string TypeName() const override { return type == 0 ? kTypeName : kChallengeTypeName; }

  void SetProgress(bool first);
  void OnChest(int32_t id);
  rules::Track track() const { return type == 0 ? rules::Track::Task : rules::Track::Challenge; }
  int32_t shownProgress() const { return shown_; }

  static void RegisterBehaviour();

 private:
  void _SetItem(Node* item, const ExtraRewardData& row, bool first);
  void _SetItemBtn(Node* item, const ExtraRewardData& row);
  std::string _WobbleId(int32_t id) const;
  rules::TrackRows rows_;
  std::vector<NodeRef> items_;
  int32_t shown_ = -1;
  bool built_ = false;
};

}  // namespace unpark

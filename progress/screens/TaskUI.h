#pragma once
// The daily tasks page: today's five tasks with progress, a go button to where each is done and a
// claim for the finished ones; every claim adds a point to the task reward track at the top.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {

class TaskUI : public Behaviour, public UIPageBackHandler {
 public:
  static constexpr const char* kTypeName = "TaskUI";
  static constexpr const char* kTemplate = "prefabs/taskui";

  NodeRef top, extraReward, scrollView, preItem, gotAnim;

  void Start() override;
  void Update(float dt) override;
  std::string TypeName() const override { return kTypeName; }

  void OnCloseBtn();
  void OnPageBack() override { OnCloseBtn(); }
  void OnGo(int32_t id);
  void OnClaim(int32_t id);
  // The row of task `id`, or null.
  Node* Row(int32_t id) const;

  static void RegisterBehaviour();

 private:
  void _SetItem(Node* item, int32_t id, bool first);
  std::vector<int32_t> ids_;
  std::vector<NodeRef> rows_;
  bool bClosing = false;
};

}  // namespace unpark

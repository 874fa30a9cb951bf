#pragma once
// The challenge list: one entry per challenge level that has a map, each locked behind an ordinary
// level, bought with coins, played or replayed; the challenge reward track above the list. Every
// change of level is saved before the level starts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {

struct TDifficultyLv;

class DifficultyUI : public Behaviour, public UIPageBackHandler {
 public:
  static constexpr const char* kTypeName = "DifficultyUI";
  static constexpr const char* kTemplate = "prefabs/difficultyui";

  NodeRef top, scrollView, preItem, extraReward;

  void Start() override;
  std::string TypeName() const override { return kTypeName; }

  void OnClose();
  void OnPageBack() override { OnClose(); }
  // The entry of challenge n (its row id), or null.
  Node* Entry(int32_t n) const;
  void OnUnlock(int32_t n);
  void OnPlay(int32_t n);

  static void RegisterBehaviour();

 private:
  void _Fill(Node* item, const TDifficultyLv& row);
  const TDifficultyLv* _Row(int32_t n) const;
  std::vector<std::shared_ptr<const TDifficultyLv>> rows_;
  std::vector<NodeRef> items_;
  bool bClosing = false;
};

}  // namespace unpark

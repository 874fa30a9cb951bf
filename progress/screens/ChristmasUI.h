#pragma once
// The seasonal sock shop: socks buy coins, tickets or skins; coin and ticket rows can be bought a
// limited number of times (one counter for all coin rows, one for all ticket rows); the header
// shows the time left and today's sock bar.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {

struct ChristmasData;

class ChristmasUI : public Behaviour, public UIPageBackHandler {
 public:
  static constexpr const char* kTypeName = "ChristmasUI";
  static constexpr const char* kTemplate = "prefabs/christmasui";
  static constexpr const char* kLock = "christmas";

  NodeRef top, scrollView, preItem;

  void Start() override;
  std::string TypeName() const override { return kTypeName; }

  void OnClose();
  void OnPageBack() override { OnClose(); }
  void OnBuy(size_t index);
  Node* Row(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
  size_t RowCount() const { return items_.size(); }

  static void RegisterBehaviour();

 private:
  void _SetItem(size_t index);
  std::vector<std::shared_ptr<const ChristmasData>> rows_;
  std::vector<NodeRef> items_;
  bool bClosing = false;
};

}  // namespace unpark

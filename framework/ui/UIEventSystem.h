#pragma once
// The UI's pointer dispatcher, on the "EventSystem" root: it listens to engine input ahead of the
// board, finds the widget under the pointer (UIHitTest) and tells the nearest handler at or above
// it of presses, releases, and the pointer entering or leaving. Deactivating its node (the touch
// lock) stops it. A press that lands on the UI is kept from the board, and so is its drag.
#include <map>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Node.h"

namespace unpark {

class UIPointerHandler {
 public:
  virtual ~UIPointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
};

// A dialog that answers the back action itself (UIBase::OnBack).
class UIBackHandler {
 public:
  virtual ~UIBackHandler() = default;
  virtual void OnBackAction() = 0;
};

// A sliding page that answers the back action itself, as its own close button would: it closes
// itself, or stays while one of its guards holds.
class UIPageBackHandler {
 public:
  virtual ~UIPageBackHandler() = default;
  virtual void OnPageBack() = 0;
};

class UIEventSystem final : public Behaviour {
 public:
  static constexpr int kPriority = 1000;
  UIEventSystem();
  ~UIEventSystem() override;
  void OnDestroy() override;
  std::string TypeName() const override { return "UIEventSystem"; }

  // The handler nearest at or above `n`, or null.
  static UIPointerHandler* HandlerFor(Node* n, Node** owner = nullptr);

 private:
  struct Target {
    NodeRef node;
    UIPointerHandler* h = nullptr;
    UIPointerHandler* get() const { return node ? h : nullptr; }
  };
  bool OnEvent(const PointerEvent& e);
  void Hover(int pointerId, const Target& now, const PointerEvent& e);
  int listener_ = 0;
  std::map<int, Target> hover_;
  std::map<int, bool> pressed_;  // the press began on the UI
};

}  // namespace unpark

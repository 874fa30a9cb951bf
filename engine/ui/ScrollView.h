#pragma once
// A scrolling viewport: its node's rect is the window, its child "content" (or `settings.content`)
// the moving sheet. A press that lands inside the viewport and travels past a small threshold
// becomes a drag (the press is taken from the widget under it, so a button does not click); let go,
// the sheet glides on and slows down, and springs back when dragged past an edge. The mouse wheel
// scrolls by steps. Children are drawn and hit only inside the viewport.
#include <string>

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace unpark {

struct ScrollSettings {
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  bool elastic = true;            // may be dragged past an edge, and springs back
  float deceleration = 0.135f;    // share of the glide speed kept after one second
  float wheelStep = 120;          // canvas units per wheel notch
  std::string content = "content";
};

class ScrollView final : public Behaviour {
 public:
  // Ahead of the UI's pointer dispatcher, so a drag can take the press from a button.
  static constexpr int kPriority = 1100;
  static constexpr float kDragThreshold = 16;  // canvas units before a press becomes a drag
  static constexpr float kSpringTime = 0.1f;   // seconds for an edge overshoot to settle

  ScrollSettings settings;

  ScrollView() = default;
  explicit ScrollView(ScrollSettings s) : settings(std::move(s)) {}
  ~ScrollView() override;

  Node* content() const;
  bool dragging() const { return dragging_; }
  Vec2 velocity() const { return velocity_; }
  // Puts the content at this anchored position (kept inside the edges) and stops any glide.
  void ScrollTo(Vec2 anchoredPos);
  void StopMovement() { velocity_ = {}; }

  // How far the content must move to sit inside the viewport on the scrolling axes: a sheet
  // smaller than the view keeps its top left corner at the view's; (0, 0) when it is inside.
  static Vec2 EdgeCorrection(const UIRect& view, const UIRect& content, bool horizontal, bool vertical);
  // The drag offset shown for `over` units past an edge: the farther, the stiffer.
  static float RubberBand(float over, float viewSize);

  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;
  std::unique_ptr<Component> Clone() const override { return std::make_unique<ScrollView>(settings); }
  std::string TypeName() const override { return "ScrollView"; }

 private:
  bool OnPointer(const PointerEvent& e);
  bool OnWheel(const WheelEvent& e);
  bool Live() const;
  bool InView(Vec2 screenPx) const;
  Vec2 ToCanvas(Vec2 screenPx) const;
  Vec2 Correction() const;
  Vec2 AxisMask() const { return {settings.horizontal ? 1.0f : 0.0f, settings.vertical ? 1.0f : 0.0f}; }
  void SetContentPos(Vec2 p);
  Vec2 ContentPos() const;
  void Unlisten();

  int listener_ = 0, wheelListener_ = 0;
  bool pressed_ = false, dragging_ = false;
  int pointerId_ = 0;
  Vec2 pressPoint_, pressContent_;
  Vec2 velocity_, lastPos_;
  bool haveLast_ = false;
};

}  // namespace unpark

/*
 * Moves a content node under a viewport node by writing its localPosition, driven by pointer
 * events, wheel events and frame time. OnPointer records a press and, once it turns into a drag,
 * places the sheet; Update samples the sheet's speed during the drag and, after release, glides
 * the sheet or pulls it back to an edge. Edges are measured by Correction from the position
 * already in the node, so a new position has to be written before it can be measured.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIHitTest.h"
#include "engine/ui/Widgets.h"

namespace unpark {
namespace {

bool IsUnder(const Node* n, const Node* root) {
  for (; n; n = n->parent())
    if (n == root) return true;
  return false;
}

float Pick(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vec2& v, int axis, float x) { (axis == 0 ? v.x : v.y) = x; }

}  // namespace

ScrollView::~ScrollView() { Unlisten(); }

void ScrollView::OnDestroy() { Unlisten(); }

// An id of 0 means not registered. Resetting both lets OnDestroy and the destructor each call this
// without removing a listener twice.
void ScrollView::Unlisten() {
  if (listener_) Input::RemoveListener(listener_);
  if (wheelListener_) Input::RemoveWheelListener(wheelListener_);
  listener_ = wheelListener_ = 0;
}

void ScrollView::Start() {
  // The viewport takes presses on the gaps between the content's widgets too.
  if (!node()->GetComponent<UIImage>()) node()->AddComponent<UIImage>()->alpha = 0;
  // Both lambdas hold a raw `this`, so the listeners must be removed before the object dies.
  listener_ = Input::AddListener(kPriority, [this](const PointerEvent& e) { return OnPointer(e); });
  wheelListener_ = Input::AddWheelListener(kPriority, [this](const WheelEvent& e) { return OnWheel(e); });
}

// Looked up on each call rather than kept, so the sheet may be added or replaced at run time.
// Without a child of the configured name the first child serves.
Node* ScrollView::content() const {
  if (!node()) return nullptr;
  if (Node* c = node()->FindChild(settings.content)) return c;
  return node()->childCount() > 0 ? node()->child(0) : nullptr;
}

// With a view spanning y 0..800 and a sheet 1000 high at y = 50, the sheet's bottom edge leaves a
// gap of 50, so c.y is -50. At y = -250 its top is at 750 and c.y is +50.
Vec2 ScrollView::EdgeCorrection(const UIRect& view, const UIRect& content, bool horizontal, bool vertical) {
  Vec2 c{0, 0};
  if (horizontal) {
    if (content.w <= view.w) c.x = view.x - content.x;  // left edges together
    else if (content.x > view.x) c.x = view.x - content.x;
    else if (content.x + content.w < view.x + view.w) c.x = view.x + view.w - (content.x + content.w);
  }
  if (vertical) {
    float vTop = view.y + view.h, cTop = content.y + content.h;
    if (content.h <= view.h) c.y = vTop - cTop;  // top edges together
    else if (cTop < vTop) c.y = vTop - cTop;
    else if (content.y > view.y) c.y = view.y - content.y;
  }
  return c;
}

// The result keeps the sign of `over` and approaches viewSize without reaching it: 100 units past
// the edge of a 1000 unit view show as about 52.
float ScrollView::RubberBand(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  float a = std::fabs(over);
  float shown = (1 - 1 / (a * 0.55f / viewSize + 1)) * viewSize;
  return over < 0 ? -shown : shown;
}

// Tested on each event because the listeners stay registered while the node is inactive or the
// component disabled.
bool ScrollView::Live() const { return node() && enabled && !node()->destroyed() && node()->activeInHierarchy(); }

Vec2 ScrollView::ToCanvas(Vec2 screenPx) const {
  Canvas* c = Canvas::Of(node());
  return c ? c->ScreenToCanvas(screenPx) : screenPx * (1.0f / Canvas::ScaleFactor());
}

// The rect test comes first, as Pick has to search the canvases of both scenes.
bool ScrollView::InView(Vec2 screenPx) const {
  auto* rt = node()->GetComponent<RectTransform>();
  UIRect view = rt ? rt->WorldRect() : RectTransform::RectOf(node());
  if (!view.Contains(ToCanvas(screenPx))) return false;
  // Only when nothing outside the scroll view (a pop-up over it) is on top there.
  return IsUnder(UIHitTest::Pick(screenPx), node());
}

Vec2 ScrollView::ContentPos() const {
  Node* c = content();
  return c ? Vec2{c->localPosition.x, c->localPosition.y} : Vec2{};
}

void ScrollView::SetContentPos(Vec2 p) {
  if (Node* c = content()) {
    c->localPosition.x = p.x;
    c->localPosition.y = p.y;
  }
}

Vec2 ScrollView::Correction() const {
  Node* c = content();
  auto* crt = c ? c->GetComponent<RectTransform>() : nullptr;
  auto* vrt = node()->GetComponent<RectTransform>();
  if (!crt) return {};
  UIRect view = vrt ? vrt->WorldRect() : RectTransform::RectOf(node());
  return EdgeCorrection(view, crt->WorldRect(), settings.horizontal, settings.vertical);
}

// The target is written first and then corrected, since Correction reads the sheet's current rect.
// An axis that does not scroll keeps its present position.
void ScrollView::ScrollTo(Vec2 anchoredPos) {
  Vec2 now = ContentPos();
  Vec2 mask = AxisMask();
  SetContentPos({mask.x ? anchoredPos.x : now.x, mask.y ? anchoredPos.y : now.y});
  Vec2 corr = Correction();
  SetContentPos(ContentPos() + corr);
  velocity_ = {};
}

bool ScrollView::OnPointer(const PointerEvent& e) {
  if (!Live() || !content()) {
    pressed_ = dragging_ = false;
    return false;
  }
  switch (e.type) {
    case PointerType::Down:
      pressed_ = InView(e.position);
      dragging_ = false;
      if (pressed_) {
        pointerId_ = e.pointerId;
        pressPoint_ = ToCanvas(e.position);
        pressContent_ = ContentPos();
        velocity_ = {};  // a press catches a gliding sheet
      }
      // The press itself is not claimed: until the threshold is passed it may still be a click on
      // the widget below.
      return false;
    case PointerType::Move: {
      if (!pressed_ || e.pointerId != pointerId_) return false;
      // Masking before the length test means that sideways travel over a vertical list does not
      // start a drag.
      Vec2 mask = AxisMask();
      Vec2 d = ToCanvas(e.position) - pressPoint_;
      d = {d.x * mask.x, d.y * mask.y};
      if (!dragging_) {
        if (d.Length() < kDragThreshold) return false;
        dragging_ = true;
        haveLast_ = false;
        // Start from here, so the sheet does not jump by the threshold; the widget under the press
        // hears the pointer leave, so it will not click on release.
        pressPoint_ = ToCanvas(e.position);
        pressContent_ = ContentPos();
        d = {};
        Input::Queue({PointerType::Exit, e.position, e.pointerId});
      }
      // Worked out from the press, not from the last shown position, so the edge resistance is not
      // applied again on top of itself with each move.
      Vec2 raw = pressContent_ + d;
      SetContentPos(raw);
      if (Vec2 corr = Correction(); corr.x != 0 || corr.y != 0) {
        auto* vrt = node()->GetComponent<RectTransform>();
        Vec2 viewSize = vrt ? vrt->size() : Vec2{0, 0};
        Vec2 shown = raw;
        for (int axis = 0; axis < 2; ++axis) {
          float c = Pick(corr, axis);
          if (c == 0) continue;
          float o = settings.elastic ? RubberBand(c, Pick(viewSize, axis)) : 0;
          // Adding c brings the sheet to the edge, and taking off o lets it out again by the
          // softened amount. For c = -100 in a 1000 unit view, o is about -52, so the sheet shows
          // 52 past the edge instead of 100. Without elastic, o is 0 and the sheet stops at the
          // edge.
          Put(shown, axis, Pick(raw, axis) + c - o);
        }
        SetContentPos(shown);
      }
      return true;
    }
    case PointerType::Up: {
      if (!pressed_ || e.pointerId != pointerId_) return false;
      bool was = dragging_;
      pressed_ = dragging_ = false;
      if (!settings.inertia) velocity_ = {};
      // Claims the release only when it ends a drag, so a plain click goes through.
      return was;
    }
    case PointerType::Enter:
    case PointerType::Exit:
      return false;
  }
  return false;
}

bool ScrollView::OnWheel(const WheelEvent& e) {
  if (!Live() || !content() || dragging_ || !InView(e.position)) return false;
  // y points up, so a positive dy lowers the sheet and brings its upper part into view. A view
  // that scrolls both ways uses the wheel for the vertical axis.
  Vec2 step = settings.vertical ? Vec2{0, -e.dy * settings.wheelStep} : Vec2{e.dy * settings.wheelStep, 0};
  ScrollTo(ContentPos() + step);
  return true;
}

void ScrollView::Update(float dt) {
  if (!content() || dt <= 0) return;
  Vec2 pos = ContentPos();
  if (dragging_) {
    if (haveLast_) {
      Vec2 now = (pos - lastPos_) * (1.0f / dt);
      // Blends the new speed in over several frames to even out jitter: a sixth of the difference
      // at 60 frames per second, and all of it once a frame lasts 0.1 s or more.
      float k = std::min(1.0f, dt * 10);
      velocity_ = velocity_ + (now - velocity_) * k;
    }
    lastPos_ = pos;
    haveLast_ = true;
    return;
  }
  haveLast_ = false;
  Vec2 corr = Correction();
  for (int axis = 0; axis < 2; ++axis) {
    float c = Pick(corr, axis);
    float v = Pick(velocity_, axis);
    float p = Pick(pos, axis);
    if (c != 0) {
      // Past an edge: no glide, the sheet springs back.
      v = 0;
      if (!settings.elastic || std::fabs(c) < 0.5f) p += c;
      else p += c * (1 - std::exp(-dt / kSpringTime));
    } else if (settings.inertia && v != 0) {
      p += v * dt;
      // Raising to the power dt gives the same slowdown at any frame rate: with 0.135, half a
      // second keeps about 0.37 of the speed.
      v *= std::pow(settings.deceleration, dt);
      if (std::fabs(v) < 1) v = 0;
    }
    Put(pos, axis, p);
    Put(velocity_, axis, v);
  }
  SetContentPos(pos);
  if (!settings.elastic) {
    // A glide stops at the edge rather than passing it.
    Vec2 c2 = Correction();
    if (c2.x != 0) velocity_.x = 0;
    if (c2.y != 0) velocity_.y = 0;
    SetContentPos(pos + c2);
  }
}

}  // namespace unpark

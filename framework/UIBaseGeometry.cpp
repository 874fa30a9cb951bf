// Screen fitting and projection to UI coordinates.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIBase.h"

namespace unpark {

void UIBase::ToAdaptations(const std::vector<Node*>& tops, const std::vector<Node*>& bottoms,
                           const std::vector<Node*>& lefts, const std::vector<Node*>& rights,
                           const std::vector<Node*>& /*centers*/, float adheight) {
  if (uiwidth <= 0 || scaleFactor <= 0) return;
  float screenH = static_cast<float>(Screen::height());
  float safe = std::max(0.0f, (screenH - Screen::safeArea().h) / 3.3f);
  float aspect = (static_cast<float>(uiheight) - adheight) / static_cast<float>(uiwidth);
  constexpr float kTall = 16.0f / 9.0f;
  float d = aspect - kTall;
  float shift = aspect > kTall ? std::min(d * 530.0f, 300.0f) : d * 440.0f;
  shift = shift * (static_cast<float>(Screen::width()) / static_cast<float>(uiwidth)) / scaleFactor;
  auto up = [&](const std::vector<Node*>& nodes) {
    for (Node* n : nodes) {
      if (!n) continue;
      n->localPosition.y += shift + adheight - safe;
      n->localPosition.z = 0;
    }
  };
  up(tops);
  up(lefts);
  up(rights);
  for (Node* n : bottoms) {
    if (!n) continue;
    n->localPosition.y += -shift + adheight;
    n->localPosition.z = 0;
  }
}

Vec3 UIBase::WorldToScreenPoint(Vec3 wpos, const std::string& cameraName) {
  Vec3 sp{0, 0, 0};
  if (cameraName.empty()) {
    if (Camera* c = Camera::main()) sp = c->WorldToScreenPoint(wpos);
  } else if (cameraName == "UICamera") {
    if (Camera* c = GetUICamera()) sp = c->WorldToScreenPoint(wpos);
    else sp = wpos;  // without a UI camera the UI's world is the screen itself
  }
  return ScreenToCanvasPoint(sp);
}

Vec3 UIBase::ScreenToCanvasPoint(Vec3 sp) {
  Vec2 canvas = Canvas::CanvasSize();
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  return {sp.x * canvas.x / sw - canvas.x / 2, sp.y * canvas.y / sh - canvas.y / 2, sp.z};
}

namespace {

// A 2-D affine map x' = a x + c y + e, y' = b x + d y + f.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.e + c * o.f + e, b * o.e + d * o.f + f};
  }
};

// A node's own scale and turn about its pivot, as the UI is drawn.
Affine2 LocalTurnAndScale(const Node* n, const UIRect& r) {
  const Vec3 s = n->localScale;
  const float rot = n->localEulerAngles().z;
  if (n->GetComponent<Canvas>() || (s.x == 1 && s.y == 1 && std::fabs(rot) <= 1e-4f)) return {};
  Vec2 pivot = r.center();
  if (auto* rt = n->GetComponent<RectTransform>()) pivot = {r.x + r.w * rt->pivot.x, r.y + r.h * rt->pivot.y};
  const float cs = std::cos(rot * kDeg2Rad), sn = std::sin(rot * kDeg2Rad);
  Affine2 m{cs * s.x, sn * s.x, -sn * s.y, cs * s.y, 0, 0};
  const Vec2 moved = m.Apply(pivot);
  m.e = pivot.x - moved.x;
  m.f = pivot.y - moved.y;
  return m;
}

}  // namespace

Vec3 UIBase::UIWorldPosition(const Node* widget) {
  if (!widget) return {};
  // Ancestors' scales and turns move the widget on screen (a pop-up's content is scaled down on
  // short screens): walk down from the canvas composing them, as the drawing does.
  std::vector<const Node*> chain;
  for (const Node* n = widget; n; n = n->parent()) {
    chain.push_back(n);
    if (n->GetComponent<Canvas>()) break;
  }
  UIRect r = RectTransform::RectOf(nullptr);
  Affine2 m;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Node* n = *it;
    if (auto* c = n->GetComponent<Canvas>()) r = c->Rect();
    else if (auto* rt = n->GetComponent<RectTransform>()) r = rt->ComputeRect(r);
    if (n != widget) m = m * LocalTurnAndScale(n, r);
  }
  Vec2 p = r.center();
  if (auto* rt = widget->GetComponent<RectTransform>()) p = {r.x + r.w * rt->pivot.x, r.y + r.h * rt->pivot.y};
  p = m.Apply(p);
  const float s = Canvas::ScaleFactor();
  return {p.x * s, p.y * s, 0};
}

Vec2 UIBase::DrawnSize(const Node* widget) {
  if (!widget) return {};
  const UIRect r = RectTransform::RectOf(widget);
  Vec2 size{r.w, r.h};
  for (const Node* n = widget; n && !n->GetComponent<Canvas>(); n = n->parent()) {
    size.x *= std::fabs(n->localScale.x);
    size.y *= std::fabs(n->localScale.y);
  }
  return size;
}

}  // namespace unpark

// Screen fitting and projection to UI coordinates.
#include <algorithm>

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
  Vec2 canvas = Canvas::CanvasSize();
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  return {sp.x * canvas.x / sw - canvas.x / 2, sp.y * canvas.y / sh - canvas.y / 2, sp.z};
}

Vec3 UIBase::UIWorldPosition(const Node* widget) {
  if (!widget) return {};
  Vec2 p;
  if (auto* rt = widget->GetComponent<RectTransform>()) p = rt->PivotPoint();
  else p = RectTransform::RectOf(widget).center();
  float s = Canvas::ScaleFactor();
  return {p.x * s, p.y * s, 0};
}

}  // namespace unpark

/*
 * Converts between screen pixels and canvas units by one uniform factor, and creates and finds the
 * nodes that carry canvases. The factor and the size are static functions of a screen size; the
 * overloads without arguments feed them the current Screen on each call, so no size is stored here
 * to go stale.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace unpark {

float Canvas::ScaleFactor(float screenW, float screenH) {
  // Falling back to 1 keeps the divisions by this factor finite before the screen has a size.
  if (screenW <= 0 || screenH <= 0) return 1;
  return std::min(screenW / kReferenceWidth, screenH / kReferenceHeight);
}

Vec2 Canvas::CanvasSize(float screenW, float screenH) {
  if (screenW <= 0 || screenH <= 0) return {kReferenceWidth, kReferenceHeight};
  // A 540 x 1200 screen gives min(0.5, 0.625) = 0.5, hence a canvas of 1080 x 2400.
  float s = ScaleFactor(screenW, screenH);
  return {screenW / s, screenH / s};
}

float Canvas::ScaleFactor() {
  return ScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

Vec2 Canvas::CanvasSize() { return CanvasSize(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())); }

UIRect Canvas::Rect() const {
  Vec2 s = CanvasSize();
  return {0, 0, s.x, s.y};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const { return p * (1.0f / ScaleFactor()); }
Vec2 Canvas::CanvasToScreen(Vec2 p) const { return p * ScaleFactor(); }

Node* Canvas::Create(const std::string& name, int sortOrder, Node* parent) {
  Node* n = Node::Create(name, parent);
  n->AddComponent<Canvas>()->sortOrder = sortOrder;
  n->AddComponent<RectTransform>()->Stretch();
  return n;
}

Node* Canvas::AddLayer(Node* under, const std::string& name) {
  Node* n = Node::Create(name, under);
  n->AddComponent<RectTransform>()->Stretch();
  return n;
}

Canvas* Canvas::Of(const Node* n) {
  for (; n; n = n->parent())
    if (auto* c = n->GetComponent<Canvas>()) return c;
  return nullptr;
}

}  // namespace unpark

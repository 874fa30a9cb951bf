#pragma once
// The root of a UI tree. Widgets are laid out in canvas units on a reference resolution of
// 1080 x 1920, scaled to the screen by min(screenW / 1080, screenH / 1920): the whole reference
// area always fits, and the canvas grows along the screen's longer side (a taller phone gives a
// canvas taller than 1920). Canvas units map to screen pixels with origin bottom-left, y up.
// Canvases draw (and take hits) in order of `sortOrder`, children after their parents, later
// siblings over earlier ones.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace unpark {

class Node;

class Canvas final : public CopyableComponent<Canvas> {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  int sortOrder = 0;

  static float ScaleFactor(float screenW, float screenH);
  // The canvas's size in canvas units for that screen.
  static Vec2 CanvasSize(float screenW, float screenH);
  // The current Screen (engine/Input.h) versions.
  static float ScaleFactor();
  static Vec2 CanvasSize();
  // The canvas's own rect: (0, 0) to CanvasSize().
  UIRect Rect() const;
  Vec2 ScreenToCanvas(Vec2 screenPx) const;
  Vec2 CanvasToScreen(Vec2 canvasPt) const;

  // A new canvas root at the top of the active scene (or under `parent`), with a stretched rect.
  static Node* Create(const std::string& name, int sortOrder = 0, Node* parent = nullptr);
  // A full-canvas layer node under `canvasOrChild` (windows, pop-ups, effects...); later layers are
  // drawn over earlier ones.
  static Node* AddLayer(Node* under, const std::string& name);
  // The nearest canvas at or above `n`.
  static Canvas* Of(const Node* n);

  std::string TypeName() const override { return "Canvas"; }
};

}  // namespace unpark

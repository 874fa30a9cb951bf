#pragma once
// Which widget a pointer is over: the topmost active widget whose rect contains the point and whose
// image or text is a raycast target, across all canvases of the loaded scenes. A scroll view's
// children are hit only inside the view. An image with an alpha hit threshold is hit only where its
// sprite is opaque enough.
#include <functional>
#include <string>

#include "engine/Math.h"

namespace unpark {

class Node;

class UIHitTest {
 public:
  // `screenPx`: screen pixels, origin bottom-left. nullptr when nothing is hit.
  static Node* Pick(Vec2 screenPx);
  // Only within the tree under `root` (a canvas or any widget).
  static Node* PickUnder(Node* root, Vec2 screenPx);
  // The opacity (0..1) of `sprite` at (u, v), both 0..1 with v down from the top; false when its
  // pixels are unknown. Images with an alpha hit threshold ask it; the window back end installs one.
  using AlphaSampler = std::function<bool(const std::string& sprite, float u, float v, float* alpha)>;
  static void SetAlphaSampler(AlphaSampler sampler);
};

}  // namespace unpark

#pragma once
// Which widget a pointer is over: the topmost active widget whose rect contains the point and whose
// image or text is a raycast target, across all canvases of the loaded scenes. A scroll view's
// children are hit only inside the view.
#include "engine/Math.h"

namespace unpark {

class Node;

class UIHitTest {
 public:
  // `screenPx`: screen pixels, origin bottom-left. nullptr when nothing is hit.
  static Node* Pick(Vec2 screenPx);
  // Only within the tree under `root` (a canvas or any widget).
  static Node* PickUnder(Node* root, Vec2 screenPx);
};

}  // namespace unpark

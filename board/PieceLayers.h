#pragma once
// Where the board's screen-space pieces go: the bubble layer above the lot.
#include "engine/Math.h"
#include "engine/Node.h"

namespace unpark {

class PieceLayers {
 public:
  // The window manager's bubble layer on the UI canvas; without a canvas (a bare scene), one bubble
  // root of the active scene, made on first use.
  static Node* Faces();
  // The local position on the bubble layer `layer` that lies over world point `world` on screen.
  static Vec3 OverWorldPoint(const Node* layer, Vec3 world);
  // How long a bubble's animation plays before the bubble goes.
  static constexpr float kFaceSeconds = 1.0f;
};

}  // namespace unpark

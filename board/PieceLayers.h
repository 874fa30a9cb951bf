#pragma once
// Where the board's screen-space pieces go: the bubble layer above the lot.
#include "engine/Node.h"

namespace unpark {

class PieceLayers {
 public:
  // The one bubble layer of the active scene, made on first use.
  static Node* Faces();
  // How long a bubble's animation plays before the bubble goes.
  static constexpr float kFaceSeconds = 1.0f;
};

}  // namespace unpark

#pragma once
// Where the board's screen-space pieces go: the bubble layer above the lot.
#include "engine/Camera.h"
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
  // OverWorldPoint for many points in a row with no camera, screen or layer changing meanwhile (the
  // bubbles of one frame): the camera and the canvas's bubble layer are looked up once. The points
  // come out as OverWorldPoint's, to the bit.
  class Projection {
   public:
    Projection();
    bool hasCamera() const { return hasCamera_; }
    Vec3 OverWorldPoint(const Node* layer, Vec3 world) const;

   private:
    bool hasCamera_ = false;
    Camera::Projector camera_;
    const Node* canvasFaces_ = nullptr;
  };
  // How long a bubble's animation plays before the bubble goes.
  static constexpr float kFaceSeconds = 1.0f;
};

}  // namespace unpark

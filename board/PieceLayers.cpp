#include "board/PieceLayers.h"

#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "framework/UIBase.h"

namespace unpark {

namespace {
struct FaceLayer {
  NodeRef node;
};

Node* CanvasFaces() {
  UIBase* ui = UIBase::Existing();
  return ui ? ui->GetCurFaces() : nullptr;
}
}  // namespace

Node* PieceLayers::Faces() {
  // On the canvas the UI pass draws the bubbles; the scene pass leaves UI trees alone.
  if (Node* n = CanvasFaces()) return n;
  NodeRef& layer = World::Current().Get<FaceLayer>().node;
  if (Node* n = layer.get()) return n;
  Node* n = Scenes::Active().FindRoot("faces");
  if (!n) n = Node::Create("faces");
  layer = n;
  return n;
}

Vec3 PieceLayers::OverWorldPoint(const Node* layer, Vec3 world) { return Projection().OverWorldPoint(layer, world); }

PieceLayers::Projection::Projection() : canvasFaces_(CanvasFaces()) {
  if (Camera* cam = Camera::main()) {
    hasCamera_ = true;
    camera_ = cam->ProjectorNow();
  }
}

Vec3 PieceLayers::Projection::OverWorldPoint(const Node* layer, Vec3 world) const {
  // On the canvas's layer: the main camera's screen point in canvas units.
  if (layer && layer == canvasFaces_) return UIBase::ScreenToCanvasPoint(hasCamera_ ? camera_(world) : Vec3{0, 0, 0});
  if (hasCamera_) return camera_(world);
  return {};
}

}  // namespace unpark

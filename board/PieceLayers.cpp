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

Vec3 PieceLayers::OverWorldPoint(const Node* layer, Vec3 world) {
  if (layer && layer == CanvasFaces()) return UIBase::Existing()->WorldToScreenPoint(world, "");
  if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(world);
  return {};
}

}  // namespace unpark

#include "board/PieceLayers.h"

#include "engine/Scene.h"
#include "engine/World.h"

namespace unpark {

namespace {
struct FaceLayer {
  NodeRef node;
};
}  // namespace

Node* PieceLayers::Faces() {
  NodeRef& layer = World::Current().Get<FaceLayer>().node;
  if (Node* n = layer.get()) return n;
  Node* n = Scenes::Active().FindRoot("faces");
  if (!n) n = Node::Create("faces");
  layer = n;
  return n;
}

}  // namespace unpark

#include "board/PieceLayers.h"

#include "engine/Scene.h"

namespace unpark {

Node* PieceLayers::Faces() {
  static NodeRef layer;
  if (Node* n = layer.get()) return n;
  Node* n = Scenes::Active().FindRoot("faces");
  if (!n) n = Node::Create("faces");
  layer = n;
  return n;
}

}  // namespace unpark

#include "progress/screens/GameStage.h"

#include <cmath>

#include "board/Game.h"
#include "engine/Camera.h"
#include "engine/Lighting.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/model/MeshRenderer.h"

namespace unpark {
namespace {

Color Hex(unsigned rgb) {
  return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, 1};
}

MeshRenderer* AddMesh(Node* n, PrimitiveKind kind, Vec3 size, Color color, bool shadow) {
  auto* mr = n->AddComponent<MeshRenderer>();
  mr->kind = kind;
  mr->size = size;
  mr->color = color;
  mr->castShadow = shadow;
  return mr;
}

// Follows the level the board holds: shadows reach as far as the camera sees the lot, whichever
// view the level placed, and a painted line marks the lot's edge.
class LevelDressing final : public Behaviour {
 public:
  void Update(float) override {
    if (Camera* cam = Camera::main()) {
      Vec3 p = cam->node()->position();
      if (p != lastCam_) {
        lastCam_ = p;
        RenderSettings::Get().shadowDistance = std::round(p.Length() * 1.6f * 100.0f) / 100.0f;
      }
    }
    Game* g = node()->GetComponent<Game>();
    if (!g || (g->lvwidth == w_ && g->lvheight == h_)) return;
    w_ = g->lvwidth;
    h_ = g->lvheight;
    Node* edge = node()->FindChild("lotedge");
    if (!edge) {
      edge = Node::Create("lotedge", node());
      for (int i = 0; i < 4; ++i)
        AddMesh(Node::Create("line", edge), PrimitiveKind::Quad, {1, 0, 1}, Hex(0xF2F2EA), false);
    }
    const float W = float(w_), H = float(h_), t = 0.1f;
    const Vec3 pos[4] = {{0, 0, H / 2}, {0, 0, -H / 2}, {W / 2, 0, 0}, {-W / 2, 0, 0}};
    const Vec3 size[4] = {{W + t, 0, t}, {W + t, 0, t}, {t, 0, H + t}, {t, 0, H + t}};
    for (int i = 0; i < 4; ++i) {
      Node* line = edge->child(i);
      line->localPosition = pos[i] + Vec3{0, 0.006f, 0};
      line->GetComponent<MeshRenderer>()->size = size[i];
    }
  }
  std::string TypeName() const override { return "LevelDressing"; }

 private:
  Vec3 lastCam_{};
  int w_ = 0, h_ = 0;
};

// What the game scene holds besides the board's own children: light, camera, grass.
void BuildSurroundings(Node* board) {
  Node* light = Node::Create("Directional Light");
  light->AddComponent<DirectionalLight>();
  light->SetLocalEulerAngles({116, 59, 372});

  Node* camNode = Scenes::Active().FindRoot("Main Camera");
  if (!camNode) camNode = Node::Create("Main Camera");
  Camera* cam = camNode->GetOrAddComponent<Camera>();
  cam->farClip = 1500;  // the far view of a big lot stands a few hundred units off
  cam->fieldOfView = 26;  // the scene's lens: the angled view sets its own, the top-down one keeps it
  Camera::SetMain(cam);

  Node* grass = Node::Create("grass");
  grass->localPosition = {0, -0.03f, 0};
  AddMesh(grass, PrimitiveKind::Quad, {600, 0, 600}, Hex(0x8FCF6B), false);

  // The ground: ten units square, as the set-up scales it to the lot plus a margin.
  Node* plane = Node::Create("parkplane", board);
  Node* asphalt = Node::Create("asphalt", plane);
  // Just below the road pictures, which lie on the ground and overlap the margin.
  asphalt->localPosition = {0, -0.065f, 0};
  AddMesh(asphalt, PrimitiveKind::Box, {10, 0.1f, 10}, Hex(0x9AA3B0), false);
  board->AddComponent<LevelDressing>();
  if (Game* g = board->GetComponent<Game>()) g->tralight = light;
}

}  // namespace

void GameStage::Build(Node* board) { BuildSurroundings(board); }

}  // namespace unpark

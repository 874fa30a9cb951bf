/*
 * Keeps a car's root, which holds its place and heading, apart from the model below it, which can
 * move and turn on its own. InitCar records the model's resting offset, SetModelWorldPos and
 * SetModelAngle then move the model while the root stays, and ResetCarToModel brings the root back
 * under it. A separate part shows a small time bar that lives outside the car's node.
 */
#include "board/Car.h"

#include "framework/UIBase.h"
#include "framework/ui/Assets.h"

#include "board/PieceLayers.h"
#include "engine/Camera.h"
#include "engine/physics/Rigidbody.h"

namespace unpark {

void Car::OnDestroy() {
  // The bar hangs under a face layer, not under the car, so it has to be removed by hand.
  DelTimeLoop();
  Tile::OnDestroy();
}

void Car::InitCar() {
  Node* model = Model();
  modelDiffZ = model ? model->localPosition.z : 0;
  modelAngle = angle;
  if (model) {
    Node* skin = model->FindChild("car");
    tarCar = skin ? skin->FindChild("car") : nullptr;
  }
  onroadIdxs.clear();
  // Physics only matters once a car is thrown.
  if (Rigidbody* rb = node()->GetComponent<Rigidbody>()) {
    rb->SetKinematic(true);
    rb->SetCollisionsEnabled(false);
  }
}

void Car::SetAcceleration(float _startSpeed, float _targetSpeed, float _distance) {
  startSpeed = _startSpeed;
  targetSpeed = _targetSpeed;
  curSpedd = _startSpeed;
  double s = _startSpeed, t = _targetSpeed;
  // From v² = u² + 2as with the sign turned round, so slowing down is positive: from 4 to 0 over 2
  // gives 16 / 4 = 4. _distance must not be 0.
  acceleration = static_cast<float>((s * s - t * t) / (2.0 * _distance));
}

Node* Car::Model() const { return node()->FindChild("car"); }

float Car::ModelLocalZ() const {
  Node* m = Model();
  return m ? m->localPosition.z : 0;
}

static Vec3 RotateHeading(Vec3 v, float deg) {
  Vec2 d = HeadingDir(deg);  // (sin, cos)
  // At 90 degrees d is (1, 0), so the local forward (0, 0, 1) becomes (1, 0, 0).
  return {v.x * d.y + v.z * d.x, v.y, -v.x * d.x + v.z * d.y};
}

Vec3 Car::ModelWorldPos() const {
  Node* m = Model();
  Vec3 root = position();
  if (!m) return {root.x, 0, root.z};
  Vec3 w = root + RotateHeading(m->localPosition, angle);
  return {w.x, 0, w.z};
}

void Car::SetModelWorldPos(Vec3 world) {
  Node* m = Model();
  if (!m) return;
  Vec3 d = world - position();
  // Undoes the root's turn with the opposite heading: 270 for a root at 90, and plain 0 instead of
  // 360 for a root at 0.
  m->localPosition = RotateHeading(d, -angle == 0 ? 0 : 360 - angle);
}

void Car::SetModelAngle(float deg) {
  modelAngle = deg;
  if (Node* m = Model()) m->SetLocalEulerAngles({0, deg - angle, 0});
}

void Car::ResetCarToModel() {
  float h = modelAngle;
  // The comparison is exact, so a model still between headings, or at 360, leaves everything as it
  // is.
  if (h != 0 && h != 90 && h != 180 && h != 270) return;
  Vec3 mp = ModelWorldPos();
  Vec2 d = HeadingDir(h);
  // Steps back from the model by its resting offset: a model at (5, 0, 3) heading 90 with offset
  // 0.5 puts the root at (4.5, 0.1, 3), and the model does not appear to jump.
  SetPosition({mp.x - d.x * modelDiffZ, 0.1f, mp.z - d.y * modelDiffZ});
  SetAngle(h);
  if (Node* m = Model()) {
    m->localPosition = {0, -0.1f, modelDiffZ};
    m->SetLocalEulerAngles({0, 0, 0});
  }
  modelAngle = h;
}

void Car::AddTimeLoop() {
  if (tlBar) return;
  // On the game scene the bar is the "timeloop" template in the window manager's face layer.
  UIBase* ui = UIBase::Existing();
  Node* faces = ui ? ui->GetCurFaces() : nullptr;
  Node* loop = nullptr;
  if (faces)
    if (auto p = ui->GetPrefab("timeloop") ? ui->GetPrefab("timeloop") : AssetKind<Prefab>::Load("prefabs/timeloop"))
      loop = p->Instantiate(faces);
  if (loop) {
    loop->name = "timeloop";
    Node* bar = loop->FindDeep("bar");
    tlBar = bar ? bar : Node::Create("bar", loop);
  } else {
    loop = Node::Create("timeloop", PieceLayers::Faces());
    tlBar = Node::Create("bar", loop);
  }
  // Must be set before PlaceTimeLoop, which finds the bar's root through it.
  tlLoop = loop;
  PlaceTimeLoop();
}

void Car::PlaceTimeLoop() {
  Node* loop = tlLoop.get();
  Node* top = traTop.get();
  if (!loop || !top) return;
  if (!Camera::main()) return;
  Vec3 sp = PieceLayers::OverWorldPoint(loop->parent(), top->position());
  loop->localPosition = {sp.x, sp.y, 0};
}

void Car::DelTimeLoop() {
  if (Node* loop = tlLoop.get()) loop->Destroy();
  // Clearing the refs lets AddTimeLoop build a new bar later.
  tlBar = NodeRef();
  tlLoop = NodeRef();
}

}  // namespace unpark

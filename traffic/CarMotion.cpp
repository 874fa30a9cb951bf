// Cars in the lot: the speed model, the straight run after a swipe, the bounce off obstacles and
// the end-of-frame sweep that removes departed cars and decides the lot-level endings.
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "board/Game.h"
#include "board/GameBus.h"
#include "board/GameModel.h"
#include "engine/AssetPath.h"
#include "engine/Effects.h"
#include "engine/physics/Rigidbody.h"
#include "framework/UIBase.h"

namespace unpark {

namespace {
constexpr float ballva = 0.3f;
const std::vector<std::string> kHitFaces{"face_2", "face_3", "face_4", "face_5", "face_13"};
}  // namespace

float Game::_StepFor(Car* car, float dt) {
  if (car->curSpedd != car->targetSpeed) {
    float v = car->curSpedd - car->acceleration * dt;
    car->curSpedd = car->startSpeed < car->targetSpeed ? std::min(car->targetSpeed, v) : std::max(car->targetSpeed, v);
    return car->curSpedd * dt;
  }
  switch (car->emms) {
    case EmMStatus::PARK: case EmMStatus::BALL: case EmMStatus::OUT: return GameModel::game_parkSpeed * dt;
    case EmMStatus::ROAD: return GameModel::game_roadSpeed * dt;
    default: return 0;
  }
}

void Game::UpdateCar(float dt) {
  for (size_t i = 0; i < mCars.size(); ++i) {
    Car* car = mCars[i];
    float step = _StepFor(car, dt);
    switch (car->emms) {
      case EmMStatus::PARK: _UpdatePark(car, step); break;
      case EmMStatus::BALL: _UpdateBall(car, step); break;
      case EmMStatus::WAIT: _UpdateWait(car); break;
      case EmMStatus::OUT: _UpdateOut(car, step); break;
      case EmMStatus::ROAD: _UpdateRoad(car, step); break;
      default: break;
    }
  }
  _SweepCars();
}

void Game::_UpdatePark(Car* car, float step) {
  S4Side S = GetMapTile4Side();
  Vec2 G = car->GetGridSize();
  Vec3 T = car->position();
  float a = car->moveAngle;
  if (a == 0) T.z = S.top - G.y / 2;
  else if (a == 90) T.x = S.right - G.x / 2;
  else if (a == 180) T.z = S.bottom + G.y / 2;
  else if (a == 270) T.x = S.left + G.x / 2;
  else return;
  car->SetPosition(MoveTowards(car->position(), T, step));

  RectF R = car->GetRectCollider();
  R.x += ballva;
  R.y += ballva;
  R.width -= 2 * ballva;
  R.height -= 2 * ballva;

  auto stop = [this, car](Tile* first) {
    if (!first || car->emms != EmMStatus::PARK) return;
    _ParkCollider(car, first);
    car->PlayColliderAnim(car->moveAngle);  // the stopped car squashes too
    GameBus::PlaySound("car_collider");
    GameBus::StopSoundTag("car_run" + std::to_string(car->oid));
    GameBus::Vibrate(20);
  };

  Tile* first = nullptr;
  for (Tile* b : mBarriers) {
    if (!b->IsCollider(R)) continue;
    b->PlayColliderAnim(a);
    float off = 0.3f;
    if (b->emtt == EmTType::BARRIER5 && (a == b->angle || a == std::fmod(b->angle + 180, 360.0f))) off = -0.1f;
    _ColliderEff(car, b, "eff\\somke\\somke", off);
    if (!first) first = b;
  }
  for (Tile* p : mPillars) {
    if (!p->IsPillarsCollider(R)) continue;
    p->PlayColliderAnim(a);
    _ColliderEff(car, p, "eff\\somke\\somke", 0.3f);
    if (!first) first = p;
  }
  stop(first);

  // A car whose centre lies further off than any collision rectangle reaches cannot overlap R:
  // the exact test is skipped for it (with a cell to spare), so the cars hit stay the same. The
  // centre is read as Tile::SetPosition writes it: a piece's own position is its place on the lot.
  const float reach = MaxColliderSide() / 2 + 1;
  const float left = R.x - reach, right = R.xMax() + reach, near = R.y - reach, far = R.yMax() + reach;
  first = nullptr;
  for (Car* o : mCars) {
    if (o->idx == car->idx || o->emms == EmMStatus::ROAD) continue;
    const Vec3& p = o->node()->localPosition;
    if (!(p.x > left && p.x < right && p.z > near && p.z < far) || !o->IsCollider(R)) continue;
    o->PlayColliderAnim(a);
    _ColliderEff(car, o, "eff\\hit\\hit", 0);
    o->PlayFace(GameModel::RandomArray(kHitFaces));
    if (!first) first = o;
  }
  stop(first);

  first = nullptr;
  std::vector<Tile*> knocked;
  for (Tile* b : mBoxs) {
    if (!b->IsCollider(R)) continue;
    _ThrowFly(car, b);
    _ColliderEff(car, b, "eff\\somke\\somke", 0);
    if (!first) first = b;
    knocked.push_back(b);
  }
  stop(first);
  // A knocked box is off the board from the hit on: it stops this car only, wherever it lands.
  std::erase_if(mBoxs, [&](Tile* b) { return std::find(knocked.begin(), knocked.end(), b) != knocked.end(); });

  if (car->emms == EmMStatus::PARK && SamePos(car->position(), T)) _EnterRoadStep(car);
}

void Game::_ParkCollider(Car* car, Tile* tile) {
  car->emms = EmMStatus::BALL;
  S4Side C = car->Get4Side(), P = tile->Get4Side();
  Vec3 pos = car->position();
  Vec3 ball = pos;
  float a = car->moveAngle;
  if (a == 0) {
    ball.z = pos.z - (C.top - P.bottom);
    pos.z = std::min(ball.z + ballva, pos.z);
  } else if (a == 90) {
    ball.x = pos.x - (C.right - P.left);
    pos.x = ball.x + ballva;
  } else if (a == 180) {
    ball.z = pos.z + (P.top - C.bottom);
    pos.z = ball.z - ballva;
  } else if (a == 270) {
    ball.x = pos.x + (P.right - C.left);
    pos.x = ball.x - ballva;
  }
  car->posBall = ball;
  car->SetPosition(pos);
  GameBus::Send("car_to_ball");
}

void Game::_UpdateBall(Car* car, float step) {
  if (!SamePos(car->position(), car->posBall)) {
    car->SetPosition(MoveTowards(car->position(), car->posBall, step / 10));
  } else {
    car->emms = EmMStatus::NULL_;
  }
}

void Game::_ColliderEff(Car* sTile, Tile* tTile, const std::string& path, float posDiff) {
  // Effects are decoration: a level plays the same without their files. Looked up once per path.
  // Files do not come and go while the game runs, so the answers serve every World.
  static std::mutex mu;
  static std::map<std::string, bool> present;
  bool found;
  {
    std::lock_guard lock(mu);
    auto it = present.find(path);
    if (it == present.end()) it = present.emplace(path, AssetPath::ResolveText(path).has_value()).first;
    found = it->second;
  }
  if (!found) return;
  S4Side C = sTile->Get4Side();
  S4Side P = tTile->emtt == EmTType::PILLAR ? tTile->GetPillars4Side() : tTile->Get4Side();
  float a = sTile->moveAngle, px, pz, s;
  if (a == 0 || a == 180) {
    float lo = std::max(P.left, C.left), hi = std::min(P.right, C.right);
    px = (lo + hi) / 2;
    pz = a == 0 ? P.bottom + posDiff : P.top - posDiff;
    s = (hi - lo) / 2;
  } else {
    float lo = std::max(P.bottom, C.bottom), hi = std::min(P.top, C.top);
    pz = (lo + hi) / 2;
    px = a == 90 ? P.left + posDiff : P.right - posDiff;
    s = (hi - lo) / 2;
  }
  if (Node* fx = Effects::Spawn(path, {px, 0.55f, pz}, node(), 3.0f)) {
    fx->SetLocalEulerAngles({0, a, 0});
    fx->localScale = {s, s, s};
  }
}

void Game::_ThrowFly(Car* car, Tile* box) {
  Rigidbody* rb = box->node()->GetComponent<Rigidbody>();
  if (rb) rb->SetKinematic(false);
  Vec3 d = car->oldPos - car->position();
  float a = car->moveAngle;
  float run = std::nearbyint(std::fabs(a == 0 || a == 180 ? d.z : d.x));
  float F = run > 2 ? 60.0f : 40.0f;
  float e = GameModel::RandomInt(10, 30) * kDeg2Rad;
  auto R = [](int lo, int hi) { return float(GameModel::RandomInt(lo, hi)); };
  Vec3 force, torque;
  if (a == 0) {
    force = {0, F * std::sin(e), F * std::cos(e)};
    torque = {R(35, 40), R(5, 15), R(5, 15)};
  } else if (a == 90) {
    force = {F * std::cos(e), F * std::sin(e), 0};
    torque = {R(5, 15), R(5, 15), -R(35, 40)};
  } else if (a == 180) {
    force = {0, F * std::sin(e), -F * std::cos(e)};
    torque = {-R(35, 40), R(5, 15), R(5, 15)};
  } else {
    force = {-F * std::cos(e), F * std::sin(e), 0};
    torque = {R(5, 15), R(5, 15), R(35, 40)};
  }
  if (rb) {
    // One blow: a force held for a single physics step would move the box only a cell's fraction.
    rb->AddForce(force * 1.5f, ForceMode::Impulse);
    rb->AddTorque(torque * 1.5f);
  }
  CompRef<Game> game(this);
  CompRef<Tile> thrown(box);
  int64_t build = build_;
  UIBase::AddTimeOnce([game, thrown, build] {
    Game* g = game.get();
    Tile* b = thrown.get();
    if (!g || !b || g->build_ != build || g->mNulltiles.empty()) return;
    // Hidden wherever it landed: one that fell back on the lot is no obstacle any more either.
    Node* n = b->node();
    n->SetActive(false);
    b->SetPosition({100, 0, 100});
  }, 2.0f, nullptr, "box_fly");
}

void Game::_SweepCars() {
  bool destroyed = false, anyNull = false;
  for (Car* c : mCars) {
    if (c->emms == EmMStatus::NULL_) anyNull = true;
    if (c->emms != EmMStatus::END) continue;
    for (const NodeRef& t : c->trailings)
      if (Node* n = t.get()) n->Destroy();
    c->trailings.clear();
    c->node()->Destroy();
    destroyed = true;
  }
  if (destroyed) {
    std::vector<Car*> live;
    if (Node* tiles = Tiles()) tiles->GetComponentsInChildren(live);
    mCars.clear();
    for (Car* c : live)
      if (!c->node()->destroyed()) mCars.push_back(c);
    if (mCars.empty() && playerRecord.emlvt != EmLvType::DIFFICULTY) ToResult(true, 0, -1);
  }
  if (anyNull && remainStep == 0 && !bEnd) ToResult(false, 0.3f, 1);
}

}  // namespace unpark

// Pedestrians and water jets, the two hazards that end a level, and the bubbles over the pieces.
#include <algorithm>
#include <cmath>

#include "board/Game.h"
#include "board/GameBus.h"
#include "board/CameraShake.h"
#include "board/GameModel.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "framework/Timer.h"
#include "framework/UIBase.h"

namespace unpark {

namespace {
const std::vector<std::string> kRoleHitFaces{"face_6", "face_7", "face_8"};
constexpr Vec3 kThrowGravity{0, -26.81f, 0};

// The gravity before the first of overlapping throws comes back 4 s after the last one.
struct SavedGravitySlot {
  Vec3 gravity{};
};
Vec3& SavedGravity() { return World::Current().Get<SavedGravitySlot>().gravity; }

// Swaps in the heavier gravity for a throw and leaves one timer that puts the old value back. It
// must run before the forces are added, as both throw methods do, so that the whole flight falls
// at the same rate.
void SetThrowGravity() {
  PhysicsWorld& w = PhysicsWorld::Get();
  // Only the first of overlapping throws sees the gravity to come back to.
  Timer* timers = UIBase::Ins()->node()->GetComponent<Timer>();
  // While an "old_gravity" timer is pending, w.gravity() is already the throw's own value. Saving
  // it then would make the heavy gravity permanent once the timer fires.
  if (!timers || !timers->IsBeTime("old_gravity")) SavedGravity() = w.gravity();
  w.SetGravity(kThrowGravity);
  // Dropping the pending timer first restarts the wait: throws at 0 s and 3 s give one return at 7
  // s, not one at 4 s in the middle of the second flight.
  UIBase::DelTime(UIBase::Ins(), "old_gravity");
  UIBase::AddTimeOnce([] { PhysicsWorld::Get().SetGravity(SavedGravity()); }, 4.0f, nullptr, "old_gravity");
}

// Turned on for the whole lot, not just the thrown car, so the flying body can collide with the
// others.
void EnableCarColliders(const std::vector<Car*>& cars) {
  for (Car* c : cars)
    if (Rigidbody* rb = c->node()->GetComponent<Rigidbody>()) rb->SetCollisionsEnabled(true);
}

float R(int lo, int hi) { return float(GameModel::RandomInt(lo, hi)); }
}  // namespace

// Walks each pedestrian towards the cell rs[rsIdx], then tests its body against the cars. A
// driving car (PARK) ends the level; any other car only turns the pedestrian about.
// ReachWalker::Walk predicts this walk for the hint, so a change to the route or turning rules has
// to be made there too.
void Game::UpdateRole(float dt) {
  for (size_t ri = 0; ri < mRoles.size(); ++ri) {
    Tile* role = mRoles[ri];
    role->rsStopTime = std::max(0.0f, role->rsStopTime - dt);
    if (role->rsStopTime > 0) continue;
    if (!role->rs || role->rs->empty()) continue;
    std::vector<int32_t>& rs = *role->rs;
    const int len = static_cast<int>(rs.size());
    Vec3 target = GetTilePosWithIdx(rs[static_cast<size_t>(role->rsIdx)]);
    if (!SamePos(role->position(), target)) {
      role->SetPosition(MoveTowards(role->position(), target, GameModel::game_roleSpeed * dt));
      role->PlayAnim("walk");
    } else {
      // At the route's end the index wraps to 0 and the list is reversed in place. With {4,5,6},
      // reaching 6 gives {6,5,4} and index 0, the cell it already stands on, so the heading stays
      // until the next frame moves on to 5.
      role->rsIdx = (role->rsIdx + 1) % len;
      if (role->rsIdx == 0) std::reverse(rs.begin(), rs.end());
      Vec3 next = GetTilePosWithIdx(rs[static_cast<size_t>(role->rsIdx)]);
      float h = role->angle;
      if (next.z > target.z) h = 0;
      else if (next.x > target.x) h = 90;
      else if (next.z < target.z) h = 180;
      else if (next.x < target.x) h = 270;
      if (h != role->angle) role->SetAngle(h);
    }

    RectF rect = role->GetRectCollider();
    Car* hit = nullptr;
    for (Car* c : mCars)
      if (c->IsCollider(rect)) {
        hit = c;
        break;
      }
    if (!hit) continue;
    if (hit->emms == EmMStatus::PARK) {
      // This takes the car out of PARK but leaves moveAngle alone, which the next line needs to
      // turn the pedestrian towards the car and the delayed throw needs for its direction.
      _RoleParkCollider(hit, role);
      role->SetAngle(std::fmod(hit->moveAngle + 180.0f, 360.0f));
      role->PlayAnim("atk");
      role->PlayFace(GameModel::RandomArray(kRoleHitFaces));
      // Long enough to keep the pedestrian out of this loop, so it neither walks on nor hits again
      // before the throw.
      role->rsStopTime = 99999;
      CompRef<Game> game(this);
      CompRef<Car> car(hit);
      CompRef<Tile> who(role);
      // The punch belongs to the level: a rebuilt board drops it.
      UIBase::AddTime([game, car, who] {
        if (game && car && who) game->__ThrowFly(car.get(), who.get());
      }, 0.6f, Tiles(), "", true, true);
      ToResult(false, 3, 0);
      ShakeCamera(Tiles());
      GameBus::PlaySound("role_collider");
    } else {
      int64_t now = GameModel::GetTimeStarmp();
      int64_t diff = now - role->rsCollidercarTurnTime;
      // Times are in milliseconds. The stamp below is renewed on every touching frame, so a
      // lasting contact gives small differences and turns the pedestrian only once; a new turn
      // needs more than half a second without contact.
      if (diff > 500) {
        role->SetAngle(std::fmod(role->angle + 180.0f, 360.0f));
        role->MoveDirDiff(0.05f);
        // Mirrors the index to match the reversed list. Walking from b to c in {a,b,c,d} has index
        // 2; reversed to {d,c,b,a}, index 2 is b, the cell it came from.
        role->rsIdx = (len - role->rsIdx) % len;
        std::reverse(rs.begin(), rs.end());
        Log::Info("diff " + std::to_string(diff));
      }
      role->rsCollidercarTurnTime = now;
    }
  }
}

void Game::_RoleParkCollider(Car* car, Tile* tile) {
  car->emms = EmMStatus::NULL_;
  S4Side C = car->Get4Side(), P = tile->Get4Side();
  Vec3 p = car->position();
  // The direction of travel decides which side meets the pedestrian, forwards or backwards.
  float a = car->moveAngle;
  // Backs the car up by the overlap so its leading edge just touches the pedestrian: at heading 0
  // with C.top 2.3 and P.bottom 2.0, z drops by 0.3. Without overlap on that side the car stays
  // put.
  if (a == 0 && C.top > P.bottom) p.z -= C.top - P.bottom;
  else if (a == 90 && C.right > P.left) p.x -= C.right - P.left;
  else if (a == 180 && C.bottom < P.top) p.z += P.top - C.bottom;
  else if (a == 270 && C.left < P.right) p.x += P.right - C.left;
  car->SetPosition(p);
  car->PlayColliderAnim(a);
}

void Game::__ThrowFly(Car* flyCar, Tile* role) {
  SetThrowGravity();
  EnableCarColliders(mCars);
  Rigidbody* rb = flyCar->node()->GetComponent<Rigidbody>();
  // A kinematic body does not respond to forces, so this must come before AddForce and AddTorque.
  if (rb) rb->SetKinematic(false);
  int i = role->rs && !role->rs->empty() ? (*role->rs)[static_cast<size_t>(role->rsIdx)] : role->idx;
  int row = i / lvwidth, col = i % lvwidth;
  float a = flyCar->moveAngle;
  // Cells behind the car, the way it will be flung; more room gives a stronger throw. In a lot 8
  // rows high, a hit in row 5 at heading 0 gives 3, which adds 84 to E.
  int w = a == 0 ? lvheight - row : a == 90 ? col : a == 180 ? row : lvwidth - col;
  int bonus = 0;
  switch (flyCar->emtt) {
    case EmTType::CAR1: case EmTType::CAR4: bonus = 20; break;
    case EmTType::CAR2: bonus = 30; break;
    case EmTType::CAR3: bonus = 40; break;
    default: break;
  }
  float E = float(GameModel::RandomInt(300, 350) + 28 * w + bonus);
  // A steep launch: at 65 degrees about 0.91 of E goes upwards and 0.42 backwards.
  float e = GameModel::RandomInt(65, 70) * kDeg2Rad;
  float Eh = E * std::cos(e), Ev = E * std::sin(e);
  Vec3 force, torque;
  // In each branch the push is against the travel, and the large torque turns about the horizontal
  // axis across it, x or z, with its sign following the direction; the smaller torques add a
  // random wobble.
  if (a == 0) {
    force = {0, Ev, -Eh};
    torque = {-R(35, 40), R(5, 15), R(5, 15)};
  } else if (a == 90) {
    force = {-Eh, Ev, 0};
    torque = {R(5, 15), R(5, 15), R(35, 40)};
  } else if (a == 180) {
    force = {0, Ev, Eh};
    torque = {R(35, 40), R(5, 15), R(5, 15)};
  } else {
    force = {Eh, Ev, 0};
    torque = {R(5, 15), R(5, 15), -R(35, 40)};
  }
  if (rb) {
    rb->AddForce(force * 1.5f);
    rb->AddTorque(torque * 1.5f);
  }
}

void Game::UpdateCover() {
  if (bEnd) return;
  for (Tile* cover : mCovers) {
    if (!cover->bCoverWaterSpray) continue;
    RectF cr = cover->GetRectCollider();
    for (Car* c : mCars) {
      // Cars waiting at the edge, turning out or on the road are spared. Standing cars are not:
      // one parked over a spraying cover is thrown as well.
      if (c->emms == EmMStatus::WAIT || c->emms == EmMStatus::OUT || c->emms == EmMStatus::ROAD) continue;
      if (!c->IsCollider(cr)) continue;
      _ThrowFly(c, cover, true);
      ShakeCamera(Tiles());
      ToResult(false, 2.5f, 0);
      return;
    }
  }
}

void Game::_ThrowFly(Car* flyCar, Tile* cover, bool /*fromCover*/) {
  SetThrowGravity();
  EnableCarColliders(mCars);
  Rigidbody* rb = flyCar->node()->GetComponent<Rigidbody>();
  if (rb) rb->SetKinematic(false);
  float strength = float(GameModel::RandomInt(900, 1000));
  float up = float(GameModel::RandomInt(600, 700));
  if (rb) rb->AddExplosionForce(strength, cover->position(), 10, up);
  float a = flyCar->moveAngle;
  Vec3 push = a == 0 ? Vec3{0, 0, -R(80, 110)}
              : a == 90 ? Vec3{-R(60, 90), 0, 0}
              : a == 180 ? Vec3{0, 0, R(80, 110)}
                         : Vec3{R(60, 90), 0, 0};
  // The stronger push has to be chosen before emms is cleared below. For a driving car at heading
  // 0, 80 to 110 becomes 200 to 275.
  if (flyCar->emms == EmMStatus::PARK || flyCar->emms == EmMStatus::OUT) push = push * 2.5f;
  if (rb) rb->AddForce(push);
  flyCar->emms = EmMStatus::NULL_;
}

void Game::UpdateFace() {
  // Nothing moves while the bubbles are placed: one look at the camera serves them all.
  const PieceLayers::Projection projection;
  for (Car* c : mCars) c->UpdateFace(projection);
  for (Tile* r : mRoles) r->UpdateFace(projection);
}

}  // namespace unpark

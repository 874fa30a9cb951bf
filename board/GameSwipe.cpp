// The swipe: a press picks an idle car, the first fast pointer movement picks its way, and the
// launch hands it to the motion and counts a move.
#include <cmath>

#include "board/Game.h"
#include "board/GameBus.h"
#include "board/TouchLocks.h"
#include "engine/Camera.h"
#include "framework/GameAnalytics.h"

namespace unpark {

namespace {
// Degrees a flick may stray from the car's axis and still launch it.
constexpr float kSwipeAxisTolerance = 60;
}  // namespace

bool Game::OnPointerEvent(const PointerEvent& e) {
  if (TouchLocks::IsLocked()) {
    // The cars look ready before their appearance quite ends: a flick then is kept, not dropped.
    if (!TouchLocks::OnlyLocked("_ToShowAnim") || bEnd) return false;
    if (e.type == PointerType::Down) heldPress = {true, false, e.position, e.position};
    else if (heldPress.held && !heldPress.released) {
      if (e.type == PointerType::Move || e.type == PointerType::Up) heldPress.to = e.position;
      if (e.type != PointerType::Move) heldPress.released = true;
    }
    return false;
  }
  if (e.type != PointerType::Down) {
    if (e.type != PointerType::Move) pressCarOid = -1;
    return false;
  }
  heldPress = {};
  _PressAt(e.position);
  return pressCarOid >= 0;
}

void Game::_PressAt(Vec2 screen) {
  pressCarOid = -1;
  if (bEnd) return;
  pressPosition = screen;
  Camera* cam = Camera::main();
  Vec3 hit;
  if (!cam || !cam->ScreenPointToPlane(screen, &hit, 0)) return;
  for (auto it = mCars.rbegin(); it != mCars.rend(); ++it) {
    Car* c = *it;
    if (c->emms == EmMStatus::NULL_ && c->IsColliderPoint(hit.x, hit.z) && !c->bTouchLock) {
      pressCarOid = c->oid;
      return;
    }
  }
}

void Game::_ApplyHeldPress() {
  _HeldPress h = heldPress;
  heldPress = {};
  if (!h.held) return;
  _PressAt(h.from);
  Car* car = FindCarWithOid(pressCarOid);
  if (!car) return;
  // Still held: the per-frame tracking takes it from where it went down.
  if (!h.released) return;
  _SwipeTo(car, h.to);
  pressCarOid = -1;
}

float Game::angle_360(Vec2 from, Vec2 to) {
  Vec2 d = from - to;
  float len = d.Length();
  if (len == 0) return 0;
  float c = std::acos(std::max(-1.0f, std::min(1.0f, d.x / len))) * kRad2Deg;
  float a = d.y < 0 ? std::fmod(-c + 180.0f, 360.0f) : std::fmod(c + 180.0f, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

void Game::OnPointerMove() {
  Car* car = FindCarWithOid(pressCarOid);
  if (!car || car->emms != EmMStatus::NULL_) return;
  _SwipeTo(car, Input::pointerPosition());
}

void Game::_SwipeTo(Car* car, Vec2 p) {
  if (car->emms != EmMStatus::NULL_) return;
  if (p == pressPosition) return;
  Vec2 d = p - pressPosition;
  if (d.x * d.x + d.y * d.y <= 16) {
    pressPosition = p;
    return;
  }
  float a = angle_360(pressPosition, p);
  float heading = std::nearbyint(car->angle);
  // The screen direction of each way along the car's axis, and the way the car takes for it.
  float ways[2], moves[2];
  if (heading == 0 || heading == 180) {
    ways[0] = 90, moves[0] = 0, ways[1] = 270, moves[1] = 180;
  } else if (heading == 90 || heading == 270) {
    ways[0] = 0, moves[0] = 90, ways[1] = 180, moves[1] = 270;
  } else {
    pressPosition = p;
    return;
  }
  // A drag across the car says neither way: it launches nothing and costs no move.
  int way = -1;
  for (int i = 0; i < 2; ++i) {
    float off = std::fabs(std::fmod(a - ways[i] + 540.0f, 360.0f) - 180.0f);
    if (off <= kSwipeAxisTolerance) way = i;
  }
  if (way < 0) {
    pressPosition = p;
    return;
  }
  car->moveAngle = moves[way];
  car->emms = EmMStatus::PARK;
  // Launch.
  pressCarOid = -1;
  if (remainStep > 0) remainStep = std::max(0, remainStep - 1);
  if (remainStep >= 0) GameBus::Send("up_remain_step", remainStep);
  if (remainTime > 0) GameBus::Send("start_remain_time");
  GameBus::PlaySound("car_run", "car_run" + std::to_string(car->oid));
  GameBus::Send("remove_finger", true);
  GameAnalytics::SwipeScreen();
  car->oldPos = car->position();
  for (Tile* p2 : mPillars) p2->PillarAnim();
  pressPosition = p;
}

}  // namespace unpark

#include "app/game/GalleryLoser.h"

#include <cmath>
#include <vector>

#include "app/common/Autoplay.h"
#include "board/Game.h"
#include "board/Car.h"
#include "board/TouchLocks.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "framework/UIBase.h"

namespace unpark {

namespace {

Game* BoardGame() {
  Node* board = Scenes::Active().FindRoot("board");
  return board ? board->GetComponent<Game>() : nullptr;
}

}  // namespace

void GalleryLoser::Tick() {
  ++frame_;
  // The drag runs over three frames, as a finger's would.
  if (step_ > 0) {
    Input::Queue({step_ == 1 ? PointerType::Move : PointerType::Up, to_, 0});
    step_ = step_ == 1 ? 2 : 0;
    return;
  }
  Game* g = BoardGame();
  if (!g || g->bEnd || frame_ < busyUntil_) return;
  UIBase* ui = UIBase::Existing();
  if (TouchLocks::IsLocked() || (ui && (ui->IsTouchLock() || ui->GetCurPOPContent()))) return;
  std::vector<Car*> idle;
  for (Car* c : g->mCars) {
    if (c->emms != EmMStatus::NULL_ && c->emms != EmMStatus::END) return;  // wait for the lot to settle
    if (c->emms == EmMStatus::NULL_ && !c->bTouchLock && c->node()->activeInHierarchy()) idle.push_back(c);
  }
  // A car whose run is blocked moves a little or not at all: each such flick costs a move.
  for (size_t k = 0; k < idle.size(); ++k) {
    Car* c = idle[(size_t(turn_) + k) % idle.size()];
    for (float a : {c->angle, std::fmod(c->angle + 180.0f, 360.0f)}) {
      const float h = std::nearbyint(a);
      if (AutoplayDriver::RunIsFree(*g, c, h) || !AutoplayDriver::RunIsSafe(*g, c, h)) continue;
      Vec2 from;
      if (AutoplayDriver::FlickGesture(c, h, &from, &to_)) {
        Input::Queue({PointerType::Down, from, 0});
        step_ = 1;
        ++turn_;
        busyUntil_ = frame_ + 30;
        return;
      }
    }
  }
}

}  // namespace unpark

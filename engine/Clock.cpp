/*
 * Keeps the wall clock and the frame time in slots of the current World, so replacing one or
 * scaling the other affects that World alone.
 */
#include "engine/Clock.h"

#include "engine/World.h"

#include <chrono>
#include <ctime>

namespace unpark {

int64_t SystemClock::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::LocalOffsetMinutes(int64_t atMs) const {
  std::time_t t = static_cast<std::time_t>(atMs / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_gmtoff is in seconds east of UTC: 28800 / 60 gives 480.
  return static_cast<int>(local.tm_gmtoff / 60);
}

namespace {
struct WallSlotOf {
  std::shared_ptr<WallClock> clock = std::make_shared<SystemClock>();
};
std::shared_ptr<WallClock>& WallSlot() { return World::Current().Get<WallSlotOf>().clock; }
FrameTime& FrameSlot() { return World::Current().Get<FrameTime>(); }
}  // namespace

const WallClock& Clock::Wall() { return *WallSlot(); }

void Clock::SetWall(std::shared_ptr<WallClock> clock) {
  // The slot never holds null, which lets Wall() dereference it unchecked.
  WallSlot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

const FrameTime& Time::Frame() { return FrameSlot(); }

void Time::SetTimeScale(float s) { FrameSlot().timeScale = s < 0 ? 0 : s; }

void Time::BeginFrame(float unscaledDt) {
  FrameTime& f = FrameSlot();
  f.unscaledDeltaTime = unscaledDt;
  // The scale is read once here, so a SetTimeScale during the frame shows from the next BeginFrame
  // on.
  f.deltaTime = unscaledDt * f.timeScale;
  f.unscaledTime += unscaledDt;
  f.time += f.deltaTime;
  f.frameCount += 1;
}

}  // namespace unpark

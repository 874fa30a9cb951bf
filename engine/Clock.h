#pragma once
// Time as the game sees it: the frame clock (scaled and unscaled deltas, frame count) advanced by
// the engine, and one wall clock for time stamps and calendar days that tests can replace.
#include <cstdint>
#include <memory>

namespace unpark {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Whole milliseconds since 1970-01-01 00:00 UTC.
  virtual int64_t NowMs() const = 0;
  // Offset of local time from UTC at the given instant, in minutes (UTC+8 gives 480).
  virtual int LocalOffsetMinutes(int64_t atMs) const = 0;
};

class SystemClock final : public WallClock {
 public:
  int64_t NowMs() const override;
  int LocalOffsetMinutes(int64_t atMs) const override;
};

// A clock that stands still until told otherwise.
class FixedClock final : public WallClock {
 public:
  explicit FixedClock(int64_t nowMs = 0, int offsetMinutes = 0) : now_(nowMs), offset_(offsetMinutes) {}
  int64_t NowMs() const override { return now_; }
  int LocalOffsetMinutes(int64_t) const override { return offset_; }
  void Set(int64_t nowMs) { now_ = nowMs; }
  void Advance(int64_t ms) { now_ += ms; }
  void SetOffset(int minutes) { offset_ = minutes; }

 private:
  int64_t now_;
  int offset_;
};

class Clock {
 public:
  static const WallClock& Wall();
  static int64_t NowMs() { return Wall().NowMs(); }
  // Replaces the wall clock of the current World; nullptr restores the system clock.
  static void SetWall(std::shared_ptr<WallClock> clock);
};

// Frame time, written by the engine at the start of each frame.
struct FrameTime {
  float deltaTime = 0;          // scaled by timeScale
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  double time = 0;              // scaled seconds since start
  double unscaledTime = 0;
  int64_t frameCount = 0;
};

class Time {
 public:
  static const FrameTime& Frame();
  static float deltaTime() { return Frame().deltaTime; }
  static float unscaledDeltaTime() { return Frame().unscaledDeltaTime; }
  static int64_t frameCount() { return Frame().frameCount; }
  static void SetTimeScale(float s);
  // Engine only: begins a frame of `unscaledDt` seconds.
  static void BeginFrame(float unscaledDt);
};

}  // namespace unpark

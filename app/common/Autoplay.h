#pragma once
// A player that plays the game by itself through real pointer events: it plays each level the way
// the proving player does (the exact solver's plan, re-read from the real board once it is at rest,
// each flick held back until its run can meet no walking pedestrian and cross no spraying jet),
// presses the result window's plain continue button, accepts boss and rescue offers, and goes on
// for a number of levels. Where the planner cannot model the live board it falls back to a simple
// policy: a car whose straight run to the edge is free.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "tools/prover/LivePlanner.h"

namespace unpark {

class Car;
class Game;
class Node;

struct AutoplayLevel {
  std::string key;
  bool win = false;
  int stars = 0;
  int moves = 0;
  int64_t frames = 0;
  int coin = 0;
  double ms = 0;
  std::string Json() const;
};

// Advances with the frames; Tick() once after each engine step.
class AutoplayDriver {
 public:
  // A level that takes longer than this many frames counts as lost and is retried.
  static constexpr int64_t kLevelFrameCap = 60 * 60 * 6;

  explicit AutoplayDriver(int levels, std::function<void(const AutoplayLevel&)> onLevel = nullptr)
      : levels_(levels), onLevel_(std::move(onLevel)) {}
  void Tick();
  bool Done() const { return int(played_.size()) >= levels_; }
  const std::vector<AutoplayLevel>& Played() const { return played_; }

  // The fallback policy's flick now: a car and the screen direction to drag in. False while
  // nothing can be flicked safely.
  struct Flick {
    Car* car = nullptr;
    float moveAngle = 0;
    bool freeRun = false;
  };
  static bool ChooseFlick(Game& g, Flick* out, int rotation = 0);
  // The lot-edge run of `car` along `moveAngle` is free of barriers, posts, boxes and cars.
  static bool RunIsFree(Game& g, Car* car, float moveAngle);
  // No pedestrian near the run and no spraying jet on it.
  static bool RunIsSafe(Game& g, Car* car, float moveAngle);
  // The flick a finger makes for `car` along `moveAngle`: down at the car's projected centre, up
  // 40 pixels on along the screen image of the run. False without a camera.
  static bool FlickGesture(Car* car, float moveAngle, Vec2* from, Vec2* to);

 private:
  enum class State { WaitScene, Play, Result, Next };
  void _StartLevel(Game& g);
  void _Play(Game& g);
  bool _PlanFlick(Game& g);
  void _Flick(Game& g, Car* car, float moveAngle);
  void _Result(Game& g);
  void _Next(Game& g);
  void _Press(Node* widget);
  void _Queue(int at, int type, Vec2 pos);

  int levels_;
  std::function<void(const AutoplayLevel&)> onLevel_;
  std::vector<AutoplayLevel> played_;
  State state_ = State::WaitScene;
  int64_t frame_ = 0;
  int64_t levelStart_ = 0;
  double levelStartMs_ = 0;
  int moves_ = 0;
  int rotation_ = 0;
  std::unique_ptr<prover::LivePlanner> planner_;
  std::optional<prover::LiveDecision> decided_;  // the planner's next flick, waiting for a safe moment
  int64_t decidedAt_ = 0;
  std::string stuckWhy_;  // the planner's last complaint, so it is told once
  int64_t busyUntil_ = 0;  // no new action before this frame
  AutoplayLevel pending_;
  int64_t resultSince_ = -1;
  struct Queued {
    int64_t frame;
    int type;
    Vec2 pos;
  };
  std::vector<Queued> queue_;
};

struct AutoplayOptions {
  int levels = 10;
  std::optional<std::string> dataDir;
  std::optional<long long> seed;
  std::optional<std::string> maps;  // a level-map file instead of the packaged one
};

class Autoplay {
 public:
  // Starts the app headless as a player would (start-up scene, game scene), plays the levels at full
  // speed and writes one JSON line per level, then the summary. 0 only when every level was won.
  static int RunHeadless(const char* argv0, const AutoplayOptions& opts, std::FILE* out, std::string* error);
};

}  // namespace unpark

/*
 * Turns a live board into the next flick to play and judges when that flick may be launched.
 * Decide reads the board into a fresh puzzle, replays the stored plan on it, solves again if the
 * replay fails, and passes the front step to StepOn, which measures the run. LaunchIsSafe then
 * needs that decision and the spray times gathered by Watch, so Watch has to see the frames in
 * order. Flicked closes the cycle by setting how long AtRest must hold off.
 */
#include "tools/prover/LivePlanner.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/Game.h"
#include "board/TouchLocks.h"
#include "tools/prover/LiveBoard.h"
#include "tools/solver/Board.h"
#include "tools/solver/Puzzle.h"

namespace unpark::prover {

using solver::Board;
using solver::FlickKind;
using solver::FlickResult;
using solver::Puzzle;

namespace {

// Any of these four states means the car is still in motion or in transition, so a board read now
// would not be a settled position.
bool Busy(const Car* c) {
  return c->emms == EmMStatus::PARK || c->emms == EmMStatus::BALL || c->emms == EmMStatus::WAIT ||
         c->emms == EmMStatus::OUT;
}

// The name is matched only against the axis's low end: "up" for a vertical car, "left" for a
// horizontal one. Any other string yields kHigh, so callers must pass a direction that fits the
// car's axis.
int DirFromName(const solver::PuzzleCar& car, const std::string& dir) {
  return (car.vertical ? dir == "up" : dir == "left") ? solver::kLow : solver::kHigh;
}

// A puzzle car knows its tile in the live map, and live.records leads from that tile to the record
// in the original map. Returns -1 when no car on the live board carries the record.
int CarOfRecord(const Puzzle& p, const LiveMap& live, int record) {
  for (size_t i = 0; i < p.cars.size(); ++i)
    if (live.records[static_cast<size_t>(p.cars[i].tile)] == record) return static_cast<int>(i);
  return -1;
}

// Whether the remaining plan still clears the live board under the model.
bool PlanStillWins(const Puzzle& p, const LiveMap& live, const std::vector<PlanStep>& plan) {
  // An empty plan counts as failed, which makes Decide solve on its first call.
  if (plan.empty()) return false;
  Board b(p);
  for (const PlanStep& s : plan) {
    int car = CarOfRecord(p, live, s.tile);
    if (car < 0) return false;
    FlickResult r = b.Try(car, DirFromName(p.cars[static_cast<size_t>(car)], s.dir));
    if (r.kind == FlickKind::Illegal) return false;
    b.Apply(car, r);
  }
  return b.Won();
}

// Converts car indices to records, because each Decide builds a new puzzle and an index means
// something only within the puzzle it came from.
std::vector<PlanStep> PlanSteps(const Puzzle& p, const LiveMap& live, const solver::SolveResult& r) {
  std::vector<PlanStep> out;
  for (const solver::Flick& f : r.plan) {
    const solver::PuzzleCar& car = p.cars[static_cast<size_t>(f.car)];
    out.push_back({live.records[static_cast<size_t>(car.tile)], solver::DirName(car, f.dir)});
  }
  return out;
}

// When jet `i` may spray at `frame`: learnt from the first spray seen, before that only the
// earliest start the game allows (3 s after the build, spraying from 0.5 s into the show).
bool MaySpray(const std::vector<int64_t>& lastRise, size_t i, int64_t frame, float dt) {
  const int64_t margin = 4;
  // At 60 frames a second the period is 300 frames and the spray 36, so with the margin a jet
  // counts as spraying in phases 0 to 39 and 297 to 299.
  const int64_t period = std::llround(5.0 / dt), spray = std::llround(0.6 / dt);
  if (i >= lastRise.size() || lastRise[i] < 0) return frame >= std::llround(3.5 / dt) - margin;
  // The second modulo keeps the phase in 0 to period - 1 even when `frame` lies before the last
  // rise.
  int64_t ph = ((frame - lastRise[i]) % period + period) % period;
  return ph < spray + margin || ph > period - margin;
}

// A pedestrian's walk for the frames to come, as the game steps it when nothing is in its way.
struct Walker {
  Vec3 pos;
  std::vector<int32_t> rs;
  // Index into `rs` of the tile being walked to.
  int rsIdx = 0;
  bool frozen = false;
};

void StepWalker(const Game& g, Walker& w, float dt) {
  if (w.frozen || w.rs.empty()) return;
  Vec3 target = g.GetTilePosWithIdx(w.rs[static_cast<size_t>(w.rsIdx)]);
  Vec3 d = target - w.pos;
  float len = std::sqrt(d.x * d.x + d.z * d.z);
  // Arriving and choosing the next target take separate frames: a walker that has reached its tile
  // spends one call only advancing the index.
  if (len > 1e-5f) {
    float s = std::min(len, dt);  // one unit per second
    w.pos = w.pos + d * (s / len);
  } else {
    w.rsIdx = (w.rsIdx + 1) % static_cast<int>(w.rs.size());
    // At the end of the list the route is reversed and walked back. For tiles A, B, C the targets
    // run A, B, C, C, B, A, and the repeated end tile costs one more frame without movement.
    if (w.rsIdx == 0) std::reverse(w.rs.begin(), w.rs.end());
  }
}

RectF Grow(RectF r, float m) { return {r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m}; }

// Cells the car runs along its axis for the flick.
float RunCells(const solver::PuzzleCar& car, int pos, int dir, const FlickResult& r) {
  if (r.kind == FlickKind::Stop) return float(std::abs(r.to - pos));
  // Positions run from 0 to range - 1, so a leaving car is measured to the last position on its
  // side. With range 5 and position 1 that is 1 cell towards low and 3 towards high.
  return float(dir == solver::kLow ? pos : car.range - 1 - pos);
}

}  // namespace

LivePlanner::LivePlanner(MapTile map, solver::SolveOptions options) : map_(std::move(map)), options_(options) {}

Car* LivePlanner::CarOfRecord(const Game& g, int record) {
  for (auto& [r, ref] : g.mRecordPieces)
    if (r == record && ref && ref->IsCar()) return static_cast<Car*>(ref.get());
  return nullptr;
}

void LivePlanner::Watch(const Game& g, int64_t frame) {
  // Only newly added entries get -1; times already learnt survive the resize.
  lastRise_.resize(g.mCovers.size(), -1);
  spraying_.resize(g.mCovers.size(), false);
  for (size_t i = 0; i < g.mCovers.size(); ++i) {
    bool now = g.mCovers[i]->bCoverWaterSpray;
    // Only the change from dry to spraying is recorded, so each new spray refreshes the reference
    // that MaySpray counts from.
    if (now && !spraying_[i]) lastRise_[i] = frame;
    spraying_[i] = now;
  }
}

bool LivePlanner::AtRest(const Game& g, int64_t frame) const {
  return frame >= settleUntil_ && !TouchLocks::IsLocked() && std::none_of(g.mCars.begin(), g.mCars.end(), Busy);
}

LiveDecision LivePlanner::Decide(const Game& g) {
  LiveDecision out;
  auto stuck = [&](std::string why) {
    out.kind = LiveDecision::Kind::Stuck;
    out.why = std::move(why);
    return out;
  };
  std::string why;
  auto live = ReadLiveBoard(g, map_, &why);
  if (!live) return stuck(why);
  auto puzzle = Puzzle::Build(live->map, &why);
  if (!puzzle) return stuck("the live board cannot be modelled: " + why);
  puzzle->startPhase = live->phase;
  // Has to come before the plan check: a cleared board usually has an empty plan, which
  // PlanStillWins rejects, and that would start a needless solve.
  if (Board(*puzzle).Won()) {
    out.kind = LiveDecision::Kind::Won;
    return out;
  }
  if (!PlanStillWins(*puzzle, *live, plan_)) {
    solver::SolveResult r = solver::Solve(*puzzle, options_);
    // The first solve describes the level itself and fills the solvable, capped and optimal
    // results. Later solves only raise the resolve count and leave those results alone.
    const bool first = !solved_;
    if (first) {
      solved_ = true;
      solvable_ = r.solvable;
      capped_ = r.capped;
      optimal_ = r.moves;
    } else {
      ++resolves_;
    }
    if (!r.solvable)
      return stuck(r.capped ? "the solver gave up" : first ? "no solution" : "no solution from the real board");
    plan_ = PlanSteps(*puzzle, *live, r);
  }
  solved_ = true;
  PlanStep step = plan_.front();
  // The step is removed before it is played, so the next Decide tests just the remaining steps
  // against the board this flick leaves behind.
  plan_.erase(plan_.begin());
  return StepOn(*puzzle, *live, step);
}

LiveDecision LivePlanner::StepOn(const Puzzle& puzzle, const LiveMap& live, const PlanStep& step) {
  LiveDecision out;
  out.step = step;
  // The qualifier is needed because the static member CarOfRecord, which takes a Game, hides the
  // free function of the same name here.
  int car = prover::CarOfRecord(puzzle, live, step.tile);
  if (car < 0) {
    out.why = "no car of record " + std::to_string(step.tile) + " on the lot";
    return out;
  }
  const solver::PuzzleCar& pc = puzzle.cars[static_cast<size_t>(car)];
  Board b(puzzle);
  int dir = DirFromName(pc, step.dir);
  FlickResult fr = b.Try(car, dir);
  out.kind = LiveDecision::Kind::Flick;
  out.cells = RunCells(pc, b.Pos(car), dir, fr);
  out.leaves = fr.kind == FlickKind::Leave;
  out.boxesHit = fr.boxesHit;
  return out;
}

// Leaves plan_ and the solve results untouched, so it can be asked about any step without
// disturbing the plan that Decide follows.
LiveDecision LivePlanner::DecideStep(const Game& g, const PlanStep& step) const {
  LiveDecision out;
  std::string why;
  auto live = ReadLiveBoard(g, map_, &why);
  std::optional<Puzzle> puzzle;
  if (live) puzzle = Puzzle::Build(live->map, &why);
  if (!puzzle) {
    out.why = why;
    return out;
  }
  puzzle->startPhase = live->phase;
  return StepOn(*puzzle, *live, step);
}

bool LivePlanner::LaunchIsSafe(const Game& g, int64_t frame, float dt, const LiveDecision& d) const {
  if (g.mRoles.empty() && g.mCovers.empty()) return true;
  Car* car = CarOfRecord(g, d.step.tile);
  if (!car) return false;
  const std::string& dir = d.step.dir;
  Vec2 dv = dir == "up" ? Vec2{0, 1} : dir == "down" ? Vec2{0, -1} : dir == "right" ? Vec2{1, 0} : Vec2{-1, 0};
  // The car is taken to run 20 units a second, a third of a unit per frame at 60 frames a second.
  const float v = 20.0f * dt;
  const float reach = d.leaves ? d.cells : d.cells + 0.35f;
  // A stopping car is watched for longer than a leaving one. A 3-cell stop has a reach of 3.35,
  // which gives 11 + 2 + 12 = 25 frames at 60 frames a second.
  const int runFrames = static_cast<int>(std::ceil(reach / v)) + 2 + (d.leaves ? 1 : 12);
  RectF body = car->GetRectCollider();
  std::vector<Walker> walkers;
  for (Tile* r : g.mRoles) {
    Walker w;
    w.pos = r->position();
    // Walkers and the car's rectangle are both shifted by the Tiles node's offset, so they share
    // the frame of the route points used in StepWalker. The rectangle's y stands for world z.
    if (Node* tiles = g.Tiles()) w.pos = w.pos - tiles->localPosition;
    if (r->rs) w.rs = *r->rs;
    w.rsIdx = r->rsIdx;
    // A pedestrian who is paused now is assumed to stand still for the whole prediction.
    w.frozen = r->rsStopTime > 0;
    walkers.push_back(w);
  }
  Vec3 origin = g.Tiles() ? g.Tiles()->localPosition : Vec3{};
  body.x -= origin.x;
  body.y -= origin.z;
  for (int i = 1; i <= runFrames + 2; ++i) {
    // Where the car may be in that frame: the press and the launch take a frame or two.
    float s0 = std::clamp(v * float(i - 4), 0.0f, reach), s1 = std::clamp(v * float(i), 0.0f, reach);
    // The body is stretched over all offsets between s0 and s1. At 60 frames a second, i = 6 gives
    // offsets 0.67 to 2; towards the left the rectangle moves by -2 and widens by 1.33.
    RectF sweep = body;
    float lo = std::min(s0 * dv.x, s1 * dv.x), hi = std::max(s0 * dv.x, s1 * dv.x);
    sweep.x += lo;
    sweep.width += hi - lo;
    lo = std::min(s0 * dv.y, s1 * dv.y);
    hi = std::max(s0 * dv.y, s1 * dv.y);
    sweep.y += lo;
    sweep.height += hi - lo;
    for (Walker& w : walkers) {
      // Walkers advance exactly once per predicted frame, before the overlap test, which keeps
      // them in step with `i`.
      StepWalker(g, w, dt);
      RectF pr{w.pos.x - 0.325f, w.pos.z - 0.325f, 0.65f, 0.65f};
      if (Grow(pr, 0.12f).Overlaps(sweep)) return false;
    }
    for (size_t k = 0; k < g.mCovers.size(); ++k) {
      if (!MaySpray(lastRise_, k, frame + i, dt)) continue;
      Vec3 c = g.mCovers[k]->position() - origin;
      RectF cr{c.x - 0.8f, c.z - 0.8f, 1.6f, 1.6f};
      if (Grow(cr, 0.05f).Overlaps(sweep)) return false;
    }
  }
  return true;
}

void LivePlanner::Flicked(const LiveDecision& d, int64_t frame, float dt) {
  // A knocked box is hidden 2 s later when it fell off the lot.
  settleUntil_ = d.boxesHit ? frame + std::llround(2.2 / dt) : 0;
}

}  // namespace unpark::prover

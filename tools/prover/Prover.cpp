#include "tools/prover/Prover.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/Rigidbody.h"
#include "tools/prover/SimRunner.h"
#include "tools/solver/Board.h"
#include "tools/solver/Puzzle.h"

namespace unpark::prover {

using solver::Board;
using solver::FlickKind;
using solver::FlickResult;
using solver::Puzzle;

namespace {

struct Step {
  int tile = 0;  // map record
  std::string dir;
};

// The live board as a map of the pieces still on the lot, each at the cell it stands on;
// `records` gives the original map record of every tile.
struct LiveMap {
  MapTile map;
  std::vector<int> records;
  int phase = 0;
};

bool Busy(const Car* c) {
  return c->emms == EmMStatus::PARK || c->emms == EmMStatus::BALL || c->emms == EmMStatus::WAIT ||
         c->emms == EmMStatus::OUT;
}

Vec3 LotPos(const Game& g, const Tile* t) {
  Vec3 p = t->position();
  if (Node* tiles = g.Tiles()) p = p - tiles->localPosition;
  return p;
}

std::optional<LiveMap> ReadLive(const SimRunner& run, const MapTile& map, std::string* why) {
  Game& g = *run.game();
  LiveMap live;
  live.map = map;
  live.map.tiles.clear();
  const int W = map.width, H = map.height;
  std::vector<bool> taken(map.tiles.size(), false);
  for (auto& [record, ref] : g.mRecordPieces) {
    Tile* t = ref.get();
    if (!t || taken[static_cast<size_t>(record)]) continue;  // a double box is two pieces of one record
    TileData td = map.tiles[static_cast<size_t>(record)];
    if (t->IsCar() || t->emtt == EmTType::BOX1 || t->emtt == EmTType::BOX2) {
      if (t->IsCar() && t->emms != EmMStatus::NULL_) continue;  // on its way out
      Vec3 p = LotPos(g, t);
      bool box = !t->IsCar();
      if (box) {
        Rigidbody* rb = t->node()->GetComponent<Rigidbody>();
        bool knocked = rb && !rb->isKinematic();
        if (knocked) continue;  // off the board from the hit, wherever it lands
      }
      Vec2 cr = g.GetTileXYWithGPos(p, t->GetGridSize());
      Vec3 back = g.GetTilePosWithIdx(int(cr.x) + int(cr.y) * W);
      Vec2 gs = t->GetGridSize();
      back.x += (gs.x - 1) / 2;
      back.z -= (gs.y - 1) / 2;
      if (cr.x < 0 || cr.y < 0 || cr.x + gs.x > W || cr.y + gs.y > H) {
        if (box) continue;
        if (why) *why = "car of record " + std::to_string(record) + " stands outside the lot";
        return std::nullopt;
      }
      if (!box && (std::abs(back.x - p.x) > 0.05f || std::abs(back.z - p.z) > 0.05f)) {
        if (why) *why = "car of record " + std::to_string(record) + " stands between cells";
        return std::nullopt;
      }
      td.idx = int(cr.x) + int(cr.y) * W;
    }
    if (t->emtt == EmTType::PILLAR) live.phase = std::max(0, t->_pillaranimcount);
    taken[static_cast<size_t>(record)] = true;
    live.map.tiles.push_back(td);
    live.records.push_back(record);
  }
  return live;
}

int DirFromName(const solver::PuzzleCar& car, const std::string& dir) {
  return (car.vertical ? dir == "up" : dir == "left") ? solver::kLow : solver::kHigh;
}

int CarOfRecord(const Puzzle& p, const LiveMap& live, int record) {
  for (size_t i = 0; i < p.cars.size(); ++i)
    if (live.records[static_cast<size_t>(p.cars[i].tile)] == record) return static_cast<int>(i);
  return -1;
}

// Whether the remaining plan still clears the live board under the model.
bool PlanStillWins(const Puzzle& p, const LiveMap& live, const std::vector<Step>& plan) {
  if (plan.empty()) return false;
  Board b(p);
  for (const Step& s : plan) {
    int car = CarOfRecord(p, live, s.tile);
    if (car < 0) return false;
    FlickResult r = b.Try(car, DirFromName(p.cars[static_cast<size_t>(car)], s.dir));
    if (r.kind == FlickKind::Illegal) return false;
    b.Apply(car, r);
  }
  return b.Won();
}

std::vector<Step> PlanSteps(const Puzzle& p, const LiveMap& live, const solver::SolveResult& r) {
  std::vector<Step> out;
  for (const solver::Flick& f : r.plan) {
    const solver::PuzzleCar& car = p.cars[static_cast<size_t>(f.car)];
    out.push_back({live.records[static_cast<size_t>(car.tile)], solver::DirName(car, f.dir)});
  }
  return out;
}

// When each water jet sprays: learnt from the first spray seen, before that only the earliest
// start the game allows (3 s after the build, spraying from 0.5 s into the show).
struct JetClock {
  std::vector<int64_t> lastRise;
  std::vector<bool> was;
};

void WatchJets(const Game& g, int64_t frame, JetClock& jets) {
  jets.lastRise.resize(g.mCovers.size(), -1);
  jets.was.resize(g.mCovers.size(), false);
  for (size_t i = 0; i < g.mCovers.size(); ++i) {
    bool now = g.mCovers[i]->bCoverWaterSpray;
    if (now && !jets.was[i]) jets.lastRise[i] = frame;
    jets.was[i] = now;
  }
}

bool MaySpray(const JetClock& jets, size_t i, int64_t frame, float dt) {
  const int64_t margin = 4;
  const int64_t period = std::llround(5.0 / dt), spray = std::llround(0.6 / dt);
  if (i >= jets.lastRise.size() || jets.lastRise[i] < 0) return frame >= std::llround(3.5 / dt) - margin;
  int64_t ph = ((frame - jets.lastRise[i]) % period + period) % period;
  return ph < spray + margin || ph > period - margin;
}

// A pedestrian's walk for the frames to come, as the game steps it when nothing is in its way.
struct Walker {
  Vec3 pos;
  std::vector<int32_t> rs;
  int rsIdx = 0;
  bool frozen = false;
};

void StepWalker(const Game& g, Walker& w, float dt) {
  if (w.frozen || w.rs.empty()) return;
  Vec3 target = g.GetTilePosWithIdx(w.rs[static_cast<size_t>(w.rsIdx)]);
  Vec3 d = target - w.pos;
  float len = std::sqrt(d.x * d.x + d.z * d.z);
  if (len > 1e-5f) {
    float s = std::min(len, dt);  // one unit per second
    w.pos = w.pos + d * (s / len);
  } else {
    w.rsIdx = (w.rsIdx + 1) % static_cast<int>(w.rs.size());
    if (w.rsIdx == 0) std::reverse(w.rs.begin(), w.rs.end());
  }
}

RectF Grow(RectF r, float m) { return {r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m}; }

// Whether a flick launched now can meet a walking pedestrian or a spraying jet.
bool LaunchIsSafe(const SimRunner& run, const JetClock& jets, Car* car, const std::string& dir, float dist,
                  bool leaves) {
  const Game& g = *run.game();
  if (g.mRoles.empty() && g.mCovers.empty()) return true;
  const float dt = run.dt();
  Vec2 d = dir == "up" ? Vec2{0, 1} : dir == "down" ? Vec2{0, -1} : dir == "right" ? Vec2{1, 0} : Vec2{-1, 0};
  const float v = 20.0f * dt;
  const float reach = leaves ? dist : dist + 0.35f;
  const int runFrames = static_cast<int>(std::ceil(reach / v)) + 2 + (leaves ? 1 : 12);
  RectF body = car->GetRectCollider();
  std::vector<Walker> walkers;
  for (Tile* r : g.mRoles) {
    Walker w;
    w.pos = r->position();
    if (Node* tiles = g.Tiles()) w.pos = w.pos - tiles->localPosition;
    if (r->rs) w.rs = *r->rs;
    w.rsIdx = r->rsIdx;
    w.frozen = r->rsStopTime > 0;
    walkers.push_back(w);
  }
  Vec3 origin = g.Tiles() ? g.Tiles()->localPosition : Vec3{};
  body.x -= origin.x;
  body.y -= origin.z;
  for (int i = 1; i <= runFrames + 2; ++i) {
    // Where the car may be in that frame: the press and the launch take a frame or two.
    float s0 = std::clamp(v * float(i - 4), 0.0f, reach), s1 = std::clamp(v * float(i), 0.0f, reach);
    RectF sweep = body;
    float lo = std::min(s0 * d.x, s1 * d.x), hi = std::max(s0 * d.x, s1 * d.x);
    sweep.x += lo;
    sweep.width += hi - lo;
    lo = std::min(s0 * d.y, s1 * d.y);
    hi = std::max(s0 * d.y, s1 * d.y);
    sweep.y += lo;
    sweep.height += hi - lo;
    for (Walker& w : walkers) {
      StepWalker(g, w, dt);
      RectF pr{w.pos.x - 0.325f, w.pos.z - 0.325f, 0.65f, 0.65f};
      if (Grow(pr, 0.12f).Overlaps(sweep)) return false;
    }
    for (size_t k = 0; k < g.mCovers.size(); ++k) {
      if (!MaySpray(jets, k, run.frames() + i, dt)) continue;
      Vec3 c = g.mCovers[k]->position() - origin;
      RectF cr{c.x - 0.8f, c.z - 0.8f, 1.6f, 1.6f};
      if (Grow(cr, 0.05f).Overlaps(sweep)) return false;
    }
  }
  return true;
}

// Cells the car runs along its axis for the flick.
float RunCells(const solver::PuzzleCar& car, int pos, int dir, const FlickResult& r) {
  if (r.kind == FlickKind::Stop) return float(std::abs(r.to - pos));
  return float(dir == solver::kLow ? pos : car.range - 1 - pos);
}

}  // namespace

ProveResult Prove(const MapTile& map, const ProveOptions& options) {
  ProveResult out;
  solver::SolveOptions so{.maxStates = options.maxStates};
  SimRunner run(map, options.seed);
  const float dt = run.dt();
  const int64_t maxFrames = std::llround(options.maxSeconds / dt);
  const int64_t maxWait = std::llround(options.maxWaitSeconds / dt);
  JetClock jets;
  auto frame = [&] {
    run.Frame();
    if (Game* g = run.game()) WatchJets(*g, run.frames(), jets);
  };
  auto finish = [&](std::string why) {
    out.why = std::move(why);
    out.report = run.Report();
    return out;
  };

  // The build and the cars' appearance.
  run.WaitReady();
  if (!run.game() || run.game()->mRecordPieces.empty()) return finish("the level did not build");

  std::vector<Step> plan;
  bool first = true;
  int64_t settleUntil = 0;
  for (;;) {
    // Rest: no car on the move on the lot, no box in the air.
    while (run.frames() < maxFrames && !run.ResultShown() &&
           (run.frames() < settleUntil || !run.TouchFree() ||
            std::any_of(run.game()->mCars.begin(), run.game()->mCars.end(), Busy)))
      frame();
    Game* g = run.game();
    if (run.ResultShown() || g->hasResult) break;
    if (run.frames() >= maxFrames) return finish("ran out of time waiting for the board to rest");
    std::string why;
    auto live = ReadLive(run, map, &why);
    if (!live) return finish(why);
    auto puzzle = Puzzle::Build(live->map, &why);
    if (!puzzle) return finish("the live board cannot be modelled: " + why);
    puzzle->startPhase = live->phase;
    if (Board(*puzzle).Won()) break;
    if (!PlanStillWins(*puzzle, *live, plan)) {
      solver::SolveResult r = solver::Solve(*puzzle, so);
      if (first) {
        out.solvable = r.solvable;
        out.capped = r.capped;
        out.optimal = r.moves;
      } else {
        ++out.resolves;
      }
      if (!r.solvable) return finish(r.capped ? "the solver gave up" : first ? "no solution" : "no solution from the real board");
      plan = PlanSteps(*puzzle, *live, r);
    }
    first = false;
    Step next = plan.front();
    plan.erase(plan.begin());
    int car = CarOfRecord(*puzzle, *live, next.tile);
    const solver::PuzzleCar& pc = puzzle->cars[static_cast<size_t>(car)];
    Board b(*puzzle);
    int dir = DirFromName(pc, next.dir);
    FlickResult fr = b.Try(car, dir);
    float dist = RunCells(pc, b.Pos(car), dir, fr);
    Car* live_car = static_cast<Car*>(run.Piece(next.tile));
    PlayedFlick played{next.tile, next.dir, 0, 0};
    while (!LaunchIsSafe(run, jets, live_car, next.dir, dist, fr.kind == FlickKind::Leave)) {
      if (played.waited >= maxWait || run.ResultShown()) return finish("no safe moment to flick record " + std::to_string(next.tile));
      frame();
      ++played.waited;
    }
    played.frame = run.frames();
    if (!run.Swipe(next.tile, next.dir)) return finish("cannot swipe record " + std::to_string(next.tile));
    if (Game* gg = run.game()) WatchJets(*gg, run.frames(), jets);
    out.plan.push_back(played);
    // A knocked box is hidden 2 s later when it fell off the lot.
    settleUntil = fr.boxesHit ? run.frames() + std::llround(2.2 / dt) : 0;
  }
  // The ending: delayed results, the last cars driving round the ring.
  while (run.frames() < maxFrames && !run.ResultShown()) frame();
  Game* g = run.game();
  if (!run.ResultShown()) return finish("no result before the time ran out");
  if (!g->result.win) return finish("the replay lost (lose type " + std::to_string(g->result.loseType) + ")");
  out.proved = true;
  return finish("");
}

}  // namespace unpark::prover

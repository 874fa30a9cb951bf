#include "tools/census/TrapCensus.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>

#include "board/Game.h"
#include "board/LevelHarness.h"
#include "engine/Log.h"
#include "tools/prover/LiveBoard.h"
#include "tools/prover/LivePlanner.h"
#include "tools/solver/Board.h"
#include "tools/solver/Puzzle.h"

namespace unpark::census {

using solver::Board;
using solver::FlickKind;
using solver::FlickResult;
using solver::Puzzle;

namespace {

// The fewest flicks from `map` with `flicksMade` already played (the posts' cycle); left unknown
// when the solver gives up or the model cannot take the board.
void SolveAfter(const MapTile& map, int flicksMade, const solver::SolveOptions& options, FirstFlick& f) {
  f.unknown = true;
  std::string why;
  auto puzzle = Puzzle::Build(map, &why);
  if (!puzzle) return;  // a car at rest on a pedestrian's way: the model has no such board
  puzzle->startPhase = flicksMade % 3;
  solver::SolveResult r = solver::Solve(*puzzle, options);
  f.unknown = r.capped;
  f.optimumAfter = r.solvable ? r.moves : -1;
}

}  // namespace

// A board read back from the game is the level's map with some records gone and others moved, so
// the records in order, where each stands, and the posts' phase name it exactly.
class BoardSolves {
 public:
  struct Outcome {
    bool unknown = true;
    int optimumAfter = -1;
  };
  static std::vector<int> Key(const std::vector<int>& records, const MapTile& board, int phase) {
    std::vector<int> key{phase};
    for (size_t i = 0; i < records.size(); ++i) {
      key.push_back(records[i]);
      key.push_back(board.tiles[i].idx);
    }
    return key;
  }
  std::optional<Outcome> Find(const std::vector<int>& key) {
    std::lock_guard lock(mu_);
    auto it = known_.find(key);
    if (it == known_.end()) return std::nullopt;
    return it->second;
  }
  void Keep(std::vector<int> key, Outcome o) {
    std::lock_guard lock(mu_);
    known_.emplace(std::move(key), o);
  }

 private:
  std::mutex mu_;
  std::map<std::vector<int>, Outcome> known_;
};

namespace {

// SolveAfter for a board read back from the game, once per distinct board.
void SolveLive(const prover::LiveMap& live, const solver::SolveOptions& options, BoardSolves& solves, FirstFlick& f) {
  std::vector<int> key = BoardSolves::Key(live.records, live.map, live.phase);
  if (auto known = solves.Find(key)) {
    f.unknown = known->unknown;
    f.optimumAfter = known->optimumAfter;
    return;
  }
  SolveAfter(live.map, live.phase, options, f);
  solves.Keep(std::move(key), {f.unknown, f.optimumAfter});
}

// Whether a jet's next spray throws a car: one not on the road overlaps a jet (the game's own test).
bool CarOverJet(Game& g) {
  for (Tile* cover : g.mCovers) {
    const RectF jet = cover->GetRectCollider();
    for (Car* c : g.mCars) {
      if (c->emms == EmMStatus::WAIT || c->emms == EmMStatus::OUT || c->emms == EmMStatus::ROAD) continue;
      if (c->IsCollider(jet)) return true;
    }
  }
  return false;
}

bool LostNow(const LevelHarness& run) {
  const Game* g = run.game();
  return g && g->hasResult && !g->result.win;
}

// One first flick played in a level of its own, judged on the board it leaves at rest.
FirstFlick PlayFirst(const MapTile& map, int tile, const std::string& dir, const CensusOptions& o,
                     const solver::SolveOptions& so, BoardSolves& solves) {
  FirstFlick f;
  f.tile = tile;
  f.dir = dir;
  f.unknown = true;  // until the board it leaves is judged
  LevelHarness run(map, {.seed = o.seed});
  const float dt = run.dt();
  prover::LivePlanner planner(map, so);
  auto frame = [&] {
    run.Frame();
    if (Game* g = run.game()) planner.Watch(*g, run.frames());
  };
  run.Settle();
  if (!run.game() || run.game()->mRecordPieces.empty()) return f;
  const int64_t restCap = run.frames() + std::llround(60 / dt);
  while (run.frames() < restCap && !planner.AtRest(*run.game(), run.frames())) frame();

  // A careful player's flick: at a moment the run meets no pedestrian and no spray, if one comes.
  prover::LiveDecision d = planner.DecideStep(*run.game(), {tile, dir});
  const int64_t maxWait = std::llround(o.maxWaitSeconds / dt);
  for (int64_t w = 0; d.kind == prover::LiveDecision::Kind::Flick && w < maxWait &&
                      !planner.LaunchIsSafe(*run.game(), run.frames(), dt, d);
       ++w)
    frame();
  if (!run.Swipe(tile, dir)) return f;
  planner.Watch(*run.game(), run.frames());
  planner.Flicked(d, run.frames(), dt);

  const int64_t end = run.frames() + std::llround(30 / dt);
  while (run.frames() < end && !LostNow(run) && !planner.AtRest(*run.game(), run.frames())) frame();
  // A car left standing on a water jet is thrown at the jet's next spray; with none there, the
  // cars at rest stay as they are and the wait would change nothing.
  if (!run.game()->mCovers.empty() && !LostNow(run) && CarOverJet(*run.game()))
    for (int64_t i = std::llround(5.5 / dt); i > 0 && !LostNow(run); --i) frame();
  Game* g = run.game();
  if (LostNow(run)) {
    f.lost = true;
    f.unknown = false;
    return f;
  }
  if (g->hasResult && g->result.win) {
    f.moved = true;
    f.unknown = false;
    f.optimumAfter = 0;
    return f;
  }
  std::string why;
  auto live = prover::ReadLiveBoard(*g, map, &why);
  if (!live) return f;  // a car between cells
  auto at = std::find(live->records.begin(), live->records.end(), tile);
  f.moved = at == live->records.end() ||
            live->map.tiles[static_cast<size_t>(at - live->records.begin())].idx != map.tiles[static_cast<size_t>(tile)].idx;
  SolveLive(*live, so, solves, f);
  return f;
}

// The map as the static model says `car`'s flick leaves it.
MapTile MapAfter(const MapTile& map, const Puzzle& p, int car, const FlickResult& r) {
  MapTile next = map;
  const solver::PuzzleCar& c = p.cars[static_cast<size_t>(car)];
  std::vector<int> gone;
  if (r.kind == FlickKind::Leave) {
    gone.push_back(c.tile);
  } else {
    next.tiles[static_cast<size_t>(c.tile)].idx = c.vertical ? c.lane0 + r.to * map.width : r.to + c.lane0 * map.width;
  }
  for (size_t box = 0; box < p.boxTile.size(); ++box)
    if ((r.boxesHit >> box) & 1) gone.push_back(p.boxTile[box]);
  std::sort(gone.rbegin(), gone.rend());
  for (int t : gone) next.tiles.erase(next.tiles.begin() + t);
  return next;
}

}  // namespace

int MovesLeftAfterFirst(const MapTile& map) { return map.limitStep > 0 ? map.limitStep - 1 : -1; }

bool Loses(const FirstFlick& f, int movesLeft) {
  if (f.lost || f.unknown) return false;
  return f.optimumAfter < 0 || (movesLeft >= 0 && f.optimumAfter > movesLeft);
}

Census Summarise(const MapTile& map, int optimal, bool solvable, const std::vector<FirstFlick>& flicks) {
  Census c;
  c.key = map.key;
  c.solvable = solvable;
  c.optimal = optimal;
  c.limit = map.limitStep;
  const int left = MovesLeftAfterFirst(map);
  for (const FirstFlick& f : flicks) {
    ++c.flicks;
    if (f.lost) {
      ++c.losses;
    } else if (f.unknown) {
      ++c.unknown;
    } else if (Loses(f, left)) {
      if (f.moved) {
        ++c.traps;
        c.trapMoves.push_back({f.tile, f.dir, f.optimumAfter, left});
      } else {
        ++c.bounces;
      }
    }
  }
  return c;
}

CensusJob::CensusJob(const MapTile& map, const CensusOptions& options, const solver::SolveResult* start)
    : map_(&map), options_(options), solves_(std::make_unique<BoardSolves>()) {
  Log::SetErrorToStderr(false);
  std::string why;
  auto puzzle = Puzzle::Build(map, &why);
  if (!puzzle) {
    why_ = why;
    return;
  }
  start_ = start ? *start : solver::Solve(*puzzle, {.maxStates = options.maxStates});
  // A flick that leaves the board as it was, as the game reads it back (every record in order,
  // no posts to turn), needs no solve of its own.
  if (!puzzle->phased) {
    std::vector<int> records(map.tiles.size());
    for (size_t i = 0; i < records.size(); ++i) records[i] = static_cast<int>(i);
    solves_->Keep(BoardSolves::Key(records, map, 0),
                  {start_.capped, start_.solvable ? start_.moves : -1});
  }
  for (const solver::PuzzleCar& car : puzzle->cars)
    for (int dir : {solver::kLow, solver::kHigh}) {
      FirstFlick& f = flicks_.emplace_back();
      f.tile = car.tile;
      f.dir = solver::DirName(car, dir);
    }
}

CensusJob::~CensusJob() = default;
CensusJob::CensusJob(CensusJob&&) noexcept = default;
CensusJob& CensusJob::operator=(CensusJob&&) noexcept = default;

void CensusJob::Play(size_t flick) {
  FirstFlick& f = flicks_[flick];
  f = PlayFirst(*map_, f.tile, f.dir, options_, {.maxStates = options_.maxStates}, *solves_);
}

Census CensusJob::Result() const {
  if (!why_.empty()) {
    Census c;
    c.key = map_->key;
    c.why = why_;
    return c;
  }
  Census c = Summarise(*map_, start_.moves, start_.solvable, flicks_);
  if (start_.capped) c.why = "the solver gave up on the level";
  return c;
}

Census TakeCensus(const MapTile& map, const CensusOptions& options) {
  CensusJob job(map, options);
  for (size_t i = 0; i < job.Flicks(); ++i) job.Play(i);
  return job.Result();
}

std::vector<FirstFlick> StaticFirstFlicks(const MapTile& map, const solver::SolveOptions& options, int* optimal) {
  std::vector<FirstFlick> out;
  std::string why;
  auto puzzle = Puzzle::Build(map, &why);
  if (!puzzle) return out;
  if (optimal) {
    solver::SolveResult r = solver::Solve(*puzzle, options);
    *optimal = r.solvable ? r.moves : -1;
  }
  Board b(*puzzle);
  for (size_t i = 0; i < puzzle->cars.size(); ++i) {
    const int car = static_cast<int>(i);
    for (int dir : {solver::kLow, solver::kHigh}) {
      FirstFlick f;
      f.tile = puzzle->cars[i].tile;
      f.dir = solver::DirName(puzzle->cars[i], dir);
      FlickResult r = b.Try(car, dir);
      if (r.kind == FlickKind::Illegal) {
        f.lost = true;
      } else if (b.WonAfter(car, r)) {
        f.moved = true;
        f.optimumAfter = 0;
      } else {
        f.moved = r.kind == FlickKind::Leave || r.to != b.Pos(car);
        SolveAfter(MapAfter(map, *puzzle, car, r), puzzle->startPhase + 1, options, f);
      }
      out.push_back(std::move(f));
    }
  }
  return out;
}

}  // namespace unpark::census

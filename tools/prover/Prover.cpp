/*
 * Plays one level from build to result by alternating between the simulation and the planner. Each
 * round runs frames until the board rests, asks for a decision, waits until its launch is safe,
 * swipes, and tells the planner. The planner lives through the whole run, since its plan and
 * learnt jet times carry over from flick to flick. Every exit goes through `finish`, which gathers
 * the planner's figures and the final report.
 */
#include "tools/prover/Prover.h"

#include <cmath>

#include "board/LevelHarness.h"
#include "engine/Log.h"
#include "tools/prover/LivePlanner.h"

namespace unpark::prover {

ProveResult Prove(const MapTile& map, const ProveOptions& options) {
  ProveResult out;
  solver::SolveOptions so{.maxStates = options.maxStates};
  Log::SetErrorToStderr(false);
  LevelHarness run(map, {.seed = options.seed});
  const float dt = run.dt();
  // Limits are given in simulated seconds and counted in frames; at 60 frames a second the default
  // 900 s is 54000 frames.
  const int64_t maxFrames = std::llround(options.maxSeconds / dt);
  const int64_t maxWait = std::llround(options.maxWaitSeconds / dt);
  LivePlanner planner(map, so);
  // Frames in the loops below go through here so that the planner misses no start of a spray.
  auto frame = [&] {
    run.Frame();
    if (Game* g = run.game()) planner.Watch(*g, run.frames());
  };
  auto finish = [&](std::string why) {
    out.solvable = planner.solvable();
    out.capped = planner.capped();
    out.optimal = planner.optimal();
    out.resolves = planner.resolves();
    out.why = std::move(why);
    out.report = run.Report();
    return out;
  };

  // The build and the cars' appearance.
  run.Settle();
  if (!run.game() || run.game()->mRecordPieces.empty()) return finish("the level did not build");

  for (;;) {
    while (run.frames() < maxFrames && !run.ResultShown() && !planner.AtRest(*run.game(), run.frames())) frame();
    Game* g = run.game();
    // A result may be decided before it is shown; no further flick is planned from then on.
    if (run.ResultShown() || g->hasResult) break;
    if (run.frames() >= maxFrames) return finish("ran out of time waiting for the board to rest");
    LiveDecision next = planner.Decide(*g);
    if (next.kind == LiveDecision::Kind::Won) break;
    if (next.kind == LiveDecision::Kind::Stuck) return finish(next.why);
    PlayedFlick played{next.step.tile, next.step.dir, 0, 0};
    bool replan = false;
    while (!planner.LaunchIsSafe(*run.game(), run.frames(), dt, next)) {
      if (played.waited >= maxWait || run.ResultShown())
        return finish("no safe moment to flick record " + std::to_string(next.step.tile));
      frame();
      ++played.waited;
      // A booster may take the piece off the board while the flick waits: plan again.
      Tile* t = run.Piece(next.step.tile);
      if (!t || (t->IsCar() && t->emms != EmMStatus::NULL_)) {
        // The pending flick is dropped without being recorded, and the outer loop waits for rest
        // again before deciding anew.
        replan = true;
        break;
      }
    }
    if (replan) continue;
    // Taken before the swipe, so it names the press; Flicked below gets the count after the swipe.
    played.frame = run.frames();
    if (!run.Swipe(next.step.tile, next.step.dir))
      return finish("cannot swipe record " + std::to_string(next.step.tile));
    // The swipe does not pass through the `frame` lambda, so the jets are sampled here by hand.
    if (Game* gg = run.game()) planner.Watch(*gg, run.frames());
    out.plan.push_back(played);
    planner.Flicked(next, run.frames(), dt);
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

// unpark-tool sim: builds one level from a map file exactly as the game does and runs it headless,
// driven by a script of swipes and raw pointer events; prints the final state as JSON.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/common/CommandLine.h"
#include "app/tool/ToolCommand.h"
#include "app/tool/sim_common.h"
#include "tools/prover/SimReport.h"
#include "board/Game.h"
#include "board/GameBus.h"
#include "board/GameModel.h"
#include "board/GameRecord.h"
#include "board/TouchLocks.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "tables/MapConfig.h"

namespace unpark {
namespace {

using json = nlohmann::ordered_json;
using Fail = SimFail;

// Turns one event argument into JSON according to the type it holds: no value becomes null,
// vectors become arrays of rounded numbers and the ad type its number. The branches are chosen at
// compile time because the final one, which returns the value as it is, need not compile for the
// types handled above it.
json ArgJson(const EventArg& a) {
  return std::visit(
      [](const auto& v) -> json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<T, Vec2>) return json::array({SimRound3(v.x), SimRound3(v.y)});
        else if constexpr (std::is_same_v<T, Vec3>) return json::array({SimRound3(v.x), SimRound3(v.y), SimRound3(v.z)});
        else if constexpr (std::is_same_v<T, EmAdType>) return static_cast<int>(v);
        else return v;
      },
      a);
}

int RunSim(const std::vector<std::string>& args) {
  CommandLine cl(args);
  std::string err;
  // The three number reads share err, which is checked once after them. CommandLine learns the
  // option names only from these reads, so Unknown has to come after all of them.
  auto seed = cl.Int("--seed", &err);
  auto dtOpt = cl.Number("--dt", &err);
  auto framesOpt = cl.Int("--frames", &err);
  auto scriptPath = cl.Value("--script");
  bool untilEnd = cl.Flag("--until-end");
  bool events = cl.Flag("--events");
  if (!err.empty()) throw Fail{err};
  if (auto u = cl.Unknown()) throw Fail{"unknown option " + *u};
  auto pos = cl.Positional();
  if (pos.size() != 2) throw Fail{"usage: sim MAPFILE KEY [--seed N] [--dt S] [--frames N] [--until-end] [--script FILE] [--events]"};
  float dt = dtOpt ? float(*dtOpt) : 1.0f / 60.0f;
  // Written as a negation so that NaN, which fails every comparison, is refused too. Exactly 1 is
  // accepted.
  if (!(dt > 0) || dt > 1) throw Fail{"--dt: expected seconds in (0, 1]"};
  if (framesOpt && *framesOpt < 0) throw Fail{"--frames: expected a count >= 0"};
  // At the default step of 1/60 s, 600 frames are 10 seconds of play and 36000 are 10 minutes.
  // With --until-end the count is an upper limit, and an explicit --frames replaces either
  // default.
  int64_t frames = framesOpt ? *framesOpt : (untilEnd ? 36000 : 600);
  std::vector<SimStep> steps = scriptPath ? SimParseScript(*scriptPath) : std::vector<SimStep>{};

  // Must come before the SimLevel is constructed, because its constructor copies the maps from the
  // store filled here.
  SimLoadMaps(pos[0]);
  const std::string key = pos[1];
  if (!MapConfig::Ins().FindMapWithKey(key)) throw Fail{"no level " + key + " in " + pos[0]};
  SimLevel level(key, seed ? static_cast<uint64_t>(*seed) : 1, dt, events);
  const int64_t base = level.base();

  std::vector<SimPieceView> views;
  int64_t ran = level.Run(frames, steps, [&](Game* g) {
    // The views are made once, on the first frame that has record pieces, and are then refreshed
    // after each frame, so the report can draw on what was seen during the run and not just on the
    // final board.
    if (g && views.empty() && !g->mRecordPieces.empty()) views = SimPieceViews(*g);
    SimSnapshot(views);
    // Returning false ends the run. With --until-end that takes a result which has also been
    // shown; having a result is not enough.
    return !(untilEnd && g && g->hasResult && g->result.shownAt >= 0);
  });

  Game* g = level.game();
  json out = SimReportJson(g, ran, base, views);
  if (events) {
    json ev = json::array();
    for (const SentEvent& e : GameBus::Sent()) {
      json a = json::array();
      for (const EventArg& x : e.args) a.push_back(ArgJson(x));
      // base is the frame count before the level's first frame, so an event stamped base + 1 is
      // reported as frame 0, matching script steps, which also count from 0.
      ev.push_back(json{{"frame", e.frame - base - 1}, {"name", e.name}, {"args", a}});
    }
    // The key is present whenever --events was given, even if the array is empty, and absent
    // otherwise.
    out["events"] = ev;
  }
  std::printf("%s\n", out.dump().c_str());
  return 0;
}

ToolCommand simCommand("sim",
                       "sim MAPFILE KEY [--seed N] [--dt S] [--frames N] [--until-end] [--script FILE] [--events]",
                       [](const std::vector<std::string>& args) {
                         // The helpers report bad input by throwing, so whatever depth a Fail
                         // comes from, it ends here as one line and exit code 1.
                         try {
                           return RunSim(args);
                         } catch (const Fail& f) {
                           std::fprintf(stderr, "unpark-tool sim: %s\n", f.msg.c_str());
                           return 1;
                         }
                       });

}  // namespace
}  // namespace unpark

// Two Worlds on two threads share nothing that changes: the same shipped levels, proved on two
// threads at once, end exactly as a run alone does.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "BuildInfo.h"
#include "engine/Paths.h"
#include "tables/MapConfig.h"
#include "tools/prover/Prover.h"
#include "tests/testkit/ShippedMaps.h"

using namespace unpark;

namespace {

// Everything a run leaves to compare: the flicks played, when, and the final state. Piece ids are
// unique in the process, so they differ from run to run by design.
std::string Outcome(const MapTile& map) {
  prover::ProveResult r = prover::Prove(map);
  for (auto& piece : r.report["pieces"]) piece.erase("oid");
  std::string out = (r.proved ? "proved " : "not proved: " + r.why + " ") + r.report.dump();
  for (const auto& f : r.plan)
    out += " " + std::to_string(f.tile) + f.dir + "@" + std::to_string(f.frame) + "+" + std::to_string(f.waited);
  return out;
}

TEST(WorldThreads, TwoLevelsRunSideBySideEndAsWhenRunAlone) {
  Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
  MapStore maps;
  ASSERT_TRUE(test::ReadShippedMaps(&maps));
  // Pedestrians and water jets (timers, tweens, physics), and a boss level.
  for (const char* key : {"0_60", "3_10"}) {
    SCOPED_TRACE(key);
    const MapTile* map = maps.Find(key);
    ASSERT_NE(map, nullptr);
    const std::string alone = Outcome(*map);
    ASSERT_EQ(alone.rfind("proved ", 0), 0u) << alone;
    std::string a, b;
    std::thread ta([&] { a = Outcome(*map); });
    std::thread tb([&] { b = Outcome(*map); });
    ta.join();
    tb.join();
    EXPECT_EQ(a, alone);
    EXPECT_EQ(b, alone);
  }
}

}  // namespace

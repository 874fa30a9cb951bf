/*
 * Runs DropIdle over three entries last used at different frames and checks which stay and which
 * reach the free callback. An entry goes when frame - lastUsed is greater than the limit: at frame
 * 101 with limit 5, "limit" is 6 frames old and goes, while at frame 100 it is 5 old and stays.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/backend/sdl/IdleDrop.h"

namespace unpark::test {
namespace {

struct Held {
  long long lastUsed = 0;
  std::string name;
};

TEST(IdleDropTest, OnlyEntriesIdleLongerThanTheLimitGoAndEachIsFreedOnce) {
  struct Case {
    long long frame;
    int maxIdle;
    std::set<std::string> kept;
  };
  // Used at frames 100 (this frame), 95 (exactly the limit ago at 100/5) and 10.
  const Case cases[] = {
      {100, 5, {"now", "limit"}},
      {101, 5, {"now"}},
      {100, 1000, {"now", "limit", "long ago"}},
      {100000, 5, {}},
  };
  for (const Case& c : cases) {
    std::map<std::string, Held> entries{{"now", {100, "now"}}, {"limit", {95, "limit"}}, {"long ago", {10, "long ago"}}};
    // A multiset, so that an entry freed twice counts twice below.
    std::multiset<std::string> freed;
    DropIdle(entries, c.frame, c.maxIdle, [&](Held& h) { freed.insert(h.name); });
    std::set<std::string> kept;
    for (auto& [k, v] : entries) kept.insert(k);
    EXPECT_EQ(kept, c.kept) << "frame " << c.frame << " limit " << c.maxIdle;
    // Dropped and kept must add up to all three, so no entry leaves the map without being freed.
    EXPECT_EQ(freed.size() + kept.size(), 3u);
    for (const std::string& f : freed) EXPECT_EQ(freed.count(f), 1u) << f;
  }
}

}  // namespace
}  // namespace unpark::test

// The town round the lot: how a side is filled, every scenery skin laid out on all four sides, and
// a layout that never waits for a part that is missing or asked for twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildInfo.h"
#include "board/LevelHarness.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "traffic/Scenery.h"

namespace unpark::test {
namespace {

TEST(SceneryFill, ASideIsFilledToWithinOneUnitOrGetsItsBestAttempt) {
  struct Case {
    const char* what;
    std::vector<float> sizes;
    float length;
    bool right;
    float total;
    size_t pieces;
  };
  const Case cases[] = {
      {"exact fit", {5}, 10, false, 10, 2},
      {"within one unit", {4}, 9, false, 8, 2},
      // 12 columns, 5-unit pieces: no attempt lands within one unit; the overshoot of 15 is kept
      {"overshoot kept", {5}, 12, false, 15, 3},
      {"the right side never overshoots", {5}, 12, true, 10, 2},
      // ten 1-unit picks never reach 30: the best partial row is placed rather than none
      {"short of the length", {1}, 30, false, 10, 10},
      {"no pieces", {}, 12, false, 0, 0},
  };
  for (const Case& c : cases) {
    int draws = 0;
    Scenery::SideFill f = Scenery::RestrictedFill(c.sizes, c.length, c.right, [&](int n) {
      ++draws;
      return n - 1;
    });
    EXPECT_FLOAT_EQ(f.length, c.length) << c.what;
    EXPECT_FLOAT_EQ(f.total, c.total) << c.what;
    EXPECT_EQ(f.pieces.size(), c.pieces) << c.what;
    EXPECT_LE(draws, 100) << c.what;
  }
}

class SceneryTest : public ::testing::Test {
 protected:
  void SetUp() override { Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS); }
  Scenery* Lay(int skin, int W, int H) {
    Node* n = Node::Create("scenerys");
    Scenery* s = n->AddComponent<Scenery>();
    s->InitScenery(skin, W, H);
    level.Frames(3);
    return s;
  }
  LevelHarness level;
};

TEST_F(SceneryTest, EverySceneryShipsATownOnAllFourSidesAndAGround) {
  const int W = 6, H = 8;
  for (int skin : {2001, 2002, 2003, 2004, 2005, 2006, 2007, 2013, 2030}) {
    Scenery* s = Lay(skin, W, H);
    ASSERT_TRUE(s->laidOut) << skin;
    int top = 0, bottom = 0, left = 0, right = 0, ground = 0;
    Node* n = s->node();
    for (int i = 0; i < n->childCount(); ++i) {
      Node* c = n->child(i);
      Vec3 p = c->localPosition;
      if (c->name == "ground") ++ground;
      else if (p.x < -W / 2.0f - 3) ++left;
      else if (p.x > W / 2.0f + 3) ++right;
      else if (p.z > H / 2.0f + 3) ++top;
      else if (p.z < -H / 2.0f - 3) ++bottom;
    }
    EXPECT_GT(top, 0) << skin;
    EXPECT_GT(bottom, 0) << skin;
    EXPECT_GT(left, 0) << skin;
    EXPECT_GT(right, 0) << skin;
    EXPECT_EQ(ground, 1) << skin;
    // The left side runs at least 30 units: its row is longer than the lot.
    EXPECT_GE(left, 5) << skin;
    n->Destroy();
  }
}

TEST_F(SceneryTest, MissingPartsAndRepeatedKeysNeverHoldTheLayoutUp) {
  Scenery* none = Lay(2999, 6, 8);  // a skin with no parts at all
  EXPECT_TRUE(none->laidOut);
  EXPECT_TRUE(none->mSData.empty());

  Scenery* s = Lay(2006, 6, 8);
  ASSERT_EQ(s->mSData.size(), 5u);
  int answered = 0;
  s->AddSData("top", "model/scenery/scenery2006/top/s0", [&] { ++answered; });
  EXPECT_EQ(answered, 1);  // already stored: answered at once
  s->AddSData("top", "model/scenery/scenery2006/top/nothing", [&] { ++answered; });
  level.Frames(2);
  EXPECT_EQ(answered, 2);  // missing: answered all the same
  EXPECT_EQ(s->mSData.size(), 5u);
}

}  // namespace
}  // namespace unpark::test

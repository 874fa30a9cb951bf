// The gift box's decisions as plain tables: the weighted draw and its redraws, the flight times and
// the sock caps.
#include <gtest/gtest.h>

#include <vector>

#include "traffic/BoosterRules.h"

namespace unpark {
namespace {

TEST(BoosterRules, TheDrawFollowsTheWeightsAndRedrawsAKindThatCannotAct) {
  struct Case {
    bool clouds, supermen, roles;
    std::vector<int> draws;  // the values random100 returns, in order
    BoosterKind kind;
    size_t used;
  };
  const Case cases[] = {
      {true, true, true, {0}, BoosterKind::UFO, 1},
      {true, true, true, {19}, BoosterKind::UFO, 1},
      {true, true, true, {20}, BoosterKind::FLY, 1},
      {true, true, true, {40}, BoosterKind::LIGHTNING, 1},
      {true, true, true, {45}, BoosterKind::SNOW, 1},
      {true, true, true, {50}, BoosterKind::RAIN, 1},
      {true, true, true, {70}, BoosterKind::SUPERMAN, 1},
      {true, true, true, {80}, BoosterKind::COIN, 1},
      {true, true, true, {99}, BoosterKind::COIN, 1},
      // nothing for a cloud, a superman or the rain: drawn again until a kind can act
      {false, true, true, {42, 47, 25}, BoosterKind::FLY, 3},
      {true, false, true, {75, 5}, BoosterKind::UFO, 2},
      {true, true, false, {60, 85}, BoosterKind::COIN, 2},
  };
  for (const Case& c : cases) {
    size_t at = 0;
    BoosterKind k = BoosterRules::Draw(c.clouds, c.supermen, c.roles, [&] { return c.draws.at(at++); });
    EXPECT_EQ(k, c.kind) << "first draw " << c.draws[0];
    EXPECT_EQ(at, c.used) << "first draw " << c.draws[0];
  }
}

TEST(BoosterRules, FlightsTakeATenthOfTheirDistanceCappedInTwoSteps) {
  const std::pair<float, float> cases[] = {{0, 0}, {5, 0.5f}, {15, 1.5f}, {16, 1.0f}, {20, 1.0f}, {21, 1.5f}, {90, 1.5f}};
  for (auto [d, t] : cases) EXPECT_FLOAT_EQ(BoosterRules::TravelTime(d), t) << d;
}

TEST(BoosterRules, SocksAreCutToTheDailyAndOverallLimits) {
  struct Case {
    int s, daily, sum, out;
  };
  const Case cases[] = {{6, 0, 0, 6}, {6, 98, 0, 2}, {5, 10, 698, 2}, {5, 100, 0, 0}, {6, 97, 699, 1}, {5, 120, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(BoosterRules::CapSocks(c.s, c.daily, c.sum, 100, 700), c.out);
}

TEST(BoosterRules, ACloudAimsAtTheLaneOfTheFirstCarThatHasTargets) {
  // A 6 x 8 lot: top row z 3.5, bottom row z -3.5, left column x -2.5, right column x 2.5.
  const std::vector<BoosterRules::Piece> targets = {
      {{-0.5f, 0, 3.5f}, 2}, {{0.5f, 0, 3.5f}, 3}, {{2.5f, 0, -0.5f}, 29}, {{-2.5f, 0, -3.5f}, 42}};
  auto pick = [&](const std::vector<BoosterRules::Aimer>& cars) {
    return BoosterRules::ChooseCloud(cars, targets, 3.5f, -3.5f, -2.5f, 2.5f, [](int n) { return n - 1; });
  };
  struct Case {
    const char* what;
    std::vector<BoosterRules::Aimer> cars;
    std::vector<int> chosen;
    Vec3 aim;
  };
  const Case cases[] = {
      {"facing the two at the top edge", {{{0, 0, 0}, 0}}, {0, 1}, {0, 0, 3.5f}},
      {"nothing ahead: the edge behind", {{{-0.2f, 0, 0}, 180}}, {0, 1}, {0, 0, 3.5f}},
      {"facing right, in the lane of one", {{{0, 0, -0.5f}, 90}}, {2}, {2.5f, 0, -0.5f}},
      {"the first car with targets decides", {{{1.5f, 0, 1}, 270}, {{-2.3f, 0, 0}, 180}}, {3}, {-2.5f, 0, -3.5f}},
      {"no car has any: one drawn", {{{1.5f, 0, 1}, 270}}, {3}, {-2.5f, 0, -3.5f}},
      {"no cars", {}, {3}, {-2.5f, 0, -3.5f}},
  };
  for (const Case& c : cases) {
    auto got = pick(c.cars);
    ASSERT_TRUE(got) << c.what;
    EXPECT_EQ(got->targets, c.chosen) << c.what;
    EXPECT_FLOAT_EQ(got->aim.x, c.aim.x) << c.what;
    EXPECT_FLOAT_EQ(got->aim.z, c.aim.z) << c.what;
  }
  EXPECT_FALSE(BoosterRules::ChooseCloud({{{0, 0, 0}, 0}}, {}, 3.5f, -3.5f, -2.5f, 2.5f, [](int) { return 0; }));
}

TEST(BoosterRules, ASupermanPrefersAnEdgeWithSeveralPieces) {
  // 6 x 6 lot: one piece at the top-right corner (top row and right column), two on the left column.
  std::vector<BoosterRules::Piece> pieces = {{{}, 5}, {{}, 12}, {{}, 24}};
  auto choice = BoosterRules::ChooseSuperman(pieces, 6, 6, [](int n) { return n - 1; });
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->edge, BoosterRules::Edge::LEFT);
  EXPECT_EQ(choice->targets, (std::vector<int>{1, 2}));
  // With single pieces only, a corner counts for both of its edges.
  auto single = BoosterRules::ChooseSuperman({{{}, 5}}, 6, 6, [](int n) { return n - 1; });
  ASSERT_TRUE(single);
  EXPECT_EQ(single->edge, BoosterRules::Edge::RIGHT);
  EXPECT_FALSE(BoosterRules::ChooseSuperman({}, 6, 6, [](int) { return 0; }));
}

}  // namespace
}  // namespace unpark

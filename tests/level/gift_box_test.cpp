// A gift car leaving the lot opens its box: each kind of booster, forced so that the board shows
// it, does to the board what it should, and none outlives its level.
#include <algorithm>
#include <cmath>

#include "framework/Wallet.h"
#include "tests/level/game_fixture.h"
#include "tests/level/record_source.h"
#include "traffic/GiftBox.h"

namespace unpark::test {
namespace {

class GiftBoxTest : public GameTest {
 protected:
  // The gift car stands in the top-left corner facing up: one flick and it leaves.
  void Open(int kind) {
    GiftBox::s_forceKind() = kind;
    Settle();
    Car* gift = CarOf(0);
    ASSERT_TRUE(gift);
    ASSERT_EQ(gift->emtt, EmTType::CAR4);
    ASSERT_TRUE(gift->node()->FindDeep("giftbox")) << "no box on the gift car's roof";
    Flick(gift, {0, 40});
    ASSERT_TRUE(RunUntil([&] { return Count("booster") > 0; }, 300)) << "the box did not open";
  }
  const SentEvent* Last(const std::string& name) const {
    const SentEvent* e = nullptr;
    for (const SentEvent& s : GameBus::Sent())
      if (s.name == name) e = &s;
    return e;
  }
  std::vector<int> Targets() const { return std::get<std::vector<int>>(Last("booster")->args.at(1)); }
  int Kind() const { return std::get<int>(Last("booster")->args.at(0)); }
  int Amount() const { return std::get<int>(Last("booster")->args.at(2)); }
  std::vector<int> RemovedRecords() const {
    std::vector<int> out;
    for (const SentEvent& s : GameBus::Sent())
      if (s.name == "booster_removed") out.push_back(std::get<int>(s.args.at(1)));
    return out;
  }
  bool InCars(const Tile* t) const {
    return std::find(game->mCars.begin(), game->mCars.end(), t) != game->mCars.end();
  }
  Node* Boosters() const { return game->node()->FindChild("boosters"); }
  void TearDown() override { GiftBox::s_forceKind() = -1; }
};

TEST_F(GiftBoxTest, AUfoTakesAParkedCarAndTakingTheLastOneWinsTheLevel) {
  Build(6, 8, {Rec(5, 0), Rec(1, 40)});
  Car* parked = CarOf(1);
  Open(0);
  EXPECT_EQ(Kind(), 0);
  ASSERT_TRUE(RunUntil([&] { return !InCars(parked); }, 600));
  EXPECT_EQ(RemovedRecords(), std::vector<int>{1});
  ASSERT_TRUE(RunUntil([&] { return game->hasResult; }, 900));
  EXPECT_TRUE(game->result.win);
  EXPECT_FALSE(CarOf(1)) << "the UFO's car is destroyed";
}

TEST_F(GiftBoxTest, AUfoWhoseCarDrivesOffTakesAnotherParkedCar) {
  Build(6, 8, {Rec(5, 0), Rec(1, 40), Rec(1, 36)});
  Open(0);
  Node* ufo = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (ufo = Boosters()->FindChild("ufo")) != nullptr; }, 300));
  // Once it is on its way, the car it heads for is the one it closes in on.
  auto gap = [&](int record) {
    Vec3 a = ufo->position(), b = CarOf(record)->node()->position();
    return std::hypot(a.x - b.x, a.z - b.z);
  };
  Frames(60);
  float g1 = gap(1), g2 = gap(2);
  Frames(3);
  int target = g1 - gap(1) > g2 - gap(2) ? 1 : 2;
  Flick(CarOf(target), {0, 40});  // swiped away before the UFO arrives
  ASSERT_TRUE(RunUntil([&] { return !RemovedRecords().empty(); }, 600));
  EXPECT_EQ(RemovedRecords(), std::vector<int>{3 - target});
}

TEST_F(GiftBoxTest, ACreatureCarriesItsCarAway) {
  Build(6, 8, {Rec(5, 0), Rec(1, 40), Rec(1, 44)});
  Open(1);
  ASSERT_TRUE(RunUntil([&] { return RemovedRecords().size() == 1; }, 600));
  Car* taken = CarOf(RemovedRecords()[0]);
  ASSERT_TRUE(RunUntil([&] { return taken && taken->node()->parent()->name == "Bo_1"; }, 200))
      << "the car hangs from the creature's claws";
  EXPECT_FALSE(InCars(taken));
  EXPECT_EQ(taken->emms, EmMStatus::END);
}

TEST_F(GiftBoxTest, ALightningCloudShattersBothBarriersInFrontOfACar) {
  // A car in columns 2-3 facing up; two barriers on the top row in its lane; one elsewhere.
  Build(6, 8, {Rec(5, 0), Rec(1, 26), Rec(6, 2), Rec(6, 3), Rec(6, 47)});
  Open(2);
  EXPECT_EQ(Targets(), (std::vector<int>{2, 3}));
  ASSERT_TRUE(RunUntil([&] { return Piece(2) && Piece(2)->node()->FindChild("thunder"); }, 600))
      << "the look of lightning before the shatter";
  ASSERT_TRUE(RunUntil([&] { return !Piece(2) && !Piece(3); }, 600));
  auto removed = RemovedRecords();
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<int>{2, 3}));
  EXPECT_TRUE(Piece(4));
}

TEST_F(GiftBoxTest, ASnowCloudFreezesACoverAndShattersIt) {
  Build(6, 8, {Rec(5, 0), Rec(19, 28)});
  Open(3);
  EXPECT_EQ(Targets(), std::vector<int>{1});
  ASSERT_TRUE(RunUntil([&] { return Piece(1) && Piece(1)->node()->FindChild("freeze"); }, 600));
  ASSERT_TRUE(RunUntil([&] { return !Piece(1); }, 600));
  EXPECT_TRUE(game->mCovers.empty());
}

TEST_F(GiftBoxTest, RainChasesAPedestrianOffTheBoardAtOnce) {
  Build(6, 8, {Rec(5, 0), Rec(15, 34, 0, "{\"0\": 35}")});
  Open(4);
  ASSERT_TRUE(RunUntil([&] { return RemovedRecords() == std::vector<int>{1}; }, 300));
  EXPECT_TRUE(game->mRoles.empty()) << "it no longer walks or hits cars";
  ASSERT_TRUE(RunUntil([&] { return !Piece(1); }, 900)) << "it runs off and is gone";
}

TEST_F(GiftBoxTest, ASupermanLasersTheLeftColumnsPostsFromBelow) {
  // Posts only on the left column, and one post inside the lot that is no target.
  Build(6, 8, {Rec(5, 0), Rec(22, 18), Rec(22, 30), Rec(22, 20)});
  Open(5);
  EXPECT_EQ(Targets(), (std::vector<int>{1, 2}));
  ASSERT_TRUE(RunUntil([&] { return !Piece(1) && !Piece(2); }, 900));
  EXPECT_TRUE(Piece(3));
  EXPECT_EQ(game->mPillars.size(), 1u);
}

TEST_F(GiftBoxTest, CoinsAreCreditedTheMomentTheyAreDrawn) {
  Build(6, 8, {Rec(5, 0), Rec(1, 40)});
  int before = Wallet::Get(Currency::Coin);
  Open(6);
  EXPECT_GE(Amount(), 10);
  EXPECT_LE(Amount(), 50);
  EXPECT_EQ(Wallet::Get(Currency::Coin), before + Amount()) << "before any coin has flown";
  EXPECT_TRUE(InCars(CarOf(1)));
}

TEST_F(GiftBoxTest, ASeasonalGiftCarDropsSocksCutToTheDailyLimit) {
  Build(6, 8, {Rec(5, 0), Rec(1, 40)});
  CarOf(0)->bChristmasCar = true;
  GameRecord rec;
  rec.dailySock = 98;
  ScopedRecordSource source([rec] { return rec; });
  int before = Wallet::Get(Currency::Sock);
  Open(0);  // the seasonal car's socks win over any other kind
  EXPECT_EQ(Kind(), 7);
  EXPECT_EQ(Amount(), 2);
  EXPECT_EQ(Wallet::Get(Currency::Sock), before + 2);
}

TEST_F(GiftBoxTest, ABoosterInFlightDiesWithItsLevel) {
  Build(6, 8, {Rec(5, 0), Rec(1, 40), Rec(1, 44)});
  Open(0);
  GameBus::Send("reset_game");  // the UFO is on its way
  Settle();
  Frames(600);
  EXPECT_TRUE(RemovedRecords().empty());
  EXPECT_EQ(game->mCars.size(), 3u) << "no car of the new level is taken";
  ASSERT_TRUE(Boosters());
  EXPECT_EQ(Boosters()->childCount(), 0);
}

TEST_F(GiftBoxTest, ACloudWhoseTargetsAreGoneFliesAwayAndASecondBoxSkipsClaimedPieces) {
  Build(6, 8, {Rec(5, 0), Rec(6, 47), Rec(5, 4)});
  Open(2);
  EXPECT_EQ(Targets(), std::vector<int>{1});
  EXPECT_TRUE(Piece(1)->shallRemove);
  // The second gift car opens while the barrier is claimed: no cloud for it.
  Flick(CarOf(2), {0, 40});
  ASSERT_TRUE(RunUntil([&] { return Count("booster") == 2; }, 300));
  EXPECT_NE(Kind(), 2);
  EXPECT_TRUE(Targets().empty());
  // The first cloud's target is taken off before it arrives: the cloud leaves rather than hangs.
  game->RemoveTile(Piece(1));
  Frames(600);
  EXPECT_TRUE(RemovedRecords().empty());
  ASSERT_TRUE(Boosters());
  int left = 0;
  for (int i = 0; i < Boosters()->childCount(); ++i) left += Boosters()->child(i)->name == "lightning";
  EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace unpark::test

// The hint on small hand-made lots: which move it shows first and which it ends with. Every case is
// asked of both the game's search and the plain one. Map angles are counter-clockwise: 0 and 180
// stand a car upright, 90 and 270 lay it across.
#include "tests/level/game_fixture.h"

namespace unpark::test {
namespace {

using EmRType = Game::_SSSOP::EmRType;

struct Expect {
  int record;  // map record of the moving piece
  float angle;
  int fridx, rtidx;
  EmRType emrt;
};

class HintTest : public GameTest {
 protected:
  void BuildLot(int W, int H, const std::vector<std::string>& recs) {
    Build(W, H, recs);
    Settle();
  }
  int RecordOf(const Tile* t) {
    for (auto& [r, ref] : game->mRecordPieces)
      if (ref.get() == t) return r;
    return -1;
  }
  void ExpectMove(const Game::SSSOPPtr& m, const Expect& e, const char* which) {
    ASSERT_TRUE(m) << which;
    EXPECT_EQ(RecordOf(m->car.get()), e.record) << which;
    EXPECT_EQ(m->angle, e.angle) << which;
    EXPECT_EQ(m->fridx, e.fridx) << which;
    EXPECT_EQ(m->rtidx, e.rtidx) << which;
    EXPECT_EQ(m->emrt, e.emrt) << which;
  }
  // Both searches give (first, last).
  void ExpectHint(const Expect& first, const Expect& last) {
    for (bool fast : {true, false}) {
      Game::SSSOPPair p = fast ? game->FindMinStepOutCar() : game->FindMinStepOutCarReference();
      ExpectMove(p.first, first, fast ? "fast first" : "reference first");
      ExpectMove(p.second, last, fast ? "fast last" : "reference last");
    }
  }
  void ExpectNoHint() {
    EXPECT_FALSE(game->FindMinStepOutCar().first);
    EXPECT_FALSE(game->bHintIncomplete);
    EXPECT_FALSE(game->FindMinStepOutCarReference().first);
  }
};

TEST_F(HintTest, AFreeCarIsShownDrivingOutAsBothMoves) {
  BuildLot(6, 8, {Rec(6, 1), Rec(2, 13)});  // a barrier above: it backs out down
  auto p = game->FindMinStepOutCar();
  ASSERT_TRUE(p.first);
  EXPECT_EQ(p.first, p.second);
  ExpectHint({1, 180, 0, 0, EmRType::OUT}, {1, 180, 0, 0, EmRType::OUT});
  EXPECT_FALSE(p.first->emmaps);
}

TEST_F(HintTest, AHinderThatSlidesAsideMakesATwoMovePlan) {
  // Car 0 (columns 1-2, rows 3-5) is walled in below; the square car 1 above it can only slide
  // right, to the barrier in the last column.
  BuildLot(6, 8, {Rec(2, 19), Rec(6, 37), Rec(1, 1, 270), Rec(6, 0), Rec(6, 6), Rec(6, 5)});
  ExpectHint({2, 90, 1, 3, EmRType::HINDER_BARRIER}, {0, 0, 19, -1, EmRType::OUT});
}

TEST_F(HintTest, AHinderThatCanOnlyStopInThePathWaitsForThatCarToBeCleared) {
  // Car 0 goes up through columns 2-3. Car 2 (columns 1-2) would stop against car 4 (columns 3-4)
  // still in the path, so car 4 is cleared first: it backs out up once car 6 has slid right to
  // the barrier; then car 2 slides right to the far barrier, and car 0 drives out.
  BuildLot(9, 8, {Rec(2, 38), Rec(6, 65), Rec(1, 19, 270), Rec(6, 18), Rec(1, 21), Rec(6, 26), Rec(1, 4, 270),
                  Rec(6, 7), Rec(6, 0)});
  Game::SSSOPInfos plan;
  game->_SeekOutMinOpInfo(game->GetCurPutSSMI(), CarOf(0), plan);
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0].first, Piece(2)->oid);
  std::vector<Expect> want = {{6, 90, 4, 5, EmRType::HINDER_BARRIER},
                              {4, 0, 21, -1, EmRType::OUT},
                              {2, 90, 19, 24, EmRType::HINDER_BARRIER}};
  ASSERT_EQ(plan[0].second.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) ExpectMove(plan[0].second[i], want[i], "clearing");
  ASSERT_EQ(plan[1].second.size(), 1u);
  ExpectMove(plan[1].second[0], {0, 0, 38, -1, EmRType::OUT}, "exit");
  EXPECT_EQ(Game::_SumSSSFun(plan), 4);
  // Car 4's own way out is cheaper; both searches agree on it.
  auto fast = game->FindMinStepOutCar(), ref = game->FindMinStepOutCarReference();
  ASSERT_TRUE(fast.first && ref.first);
  ExpectMove(fast.first, {6, 90, 4, 5, EmRType::HINDER_BARRIER}, "fast first");
  ExpectMove(fast.second, {4, 0, 21, -1, EmRType::OUT}, "fast last");
  ExpectMove(ref.first, {6, 90, 4, 5, EmRType::HINDER_BARRIER}, "reference first");
  ExpectMove(ref.second, {4, 0, 21, -1, EmRType::OUT}, "reference last");
}

TEST_F(HintTest, TiesGoToTheEarlierCarAndToUpOrRight) {
  // One car with the same two-move plan up and down: up wins.
  BuildLot(6, 10, {Rec(1, 25), Rec(1, 1, 270), Rec(6, 0), Rec(6, 5), Rec(1, 49, 270), Rec(6, 48), Rec(6, 53)});
  ExpectHint({1, 90, 1, 3, EmRType::HINDER_BARRIER}, {0, 0, 25, -1, EmRType::OUT});
  game->node()->Destroy();
  Frames(1);

  // Two lots side by side with the same plan; the car listed first wins, whichever it is.
  auto lot = [](int dx) {
    return std::vector<std::string>{Rec(1, 49 + dx), Rec(1, 1 + dx, 270), Rec(6, 0 + dx), Rec(6, 5 + dx),
                                    Rec(6, 73 + dx)};
  };
  for (bool leftFirst : {true, false}) {
    auto a = lot(leftFirst ? 0 : 6), b = lot(leftFirst ? 6 : 0);
    a.insert(a.end(), b.begin(), b.end());
    BuildLot(12, 10, a);
    const int dx = leftFirst ? 0 : 6;
    ExpectHint({1, 90, 1 + dx, 3 + dx, EmRType::HINDER_BARRIER}, {0, 0, 49 + dx, -1, EmRType::OUT});
    game->node()->Destroy();
    Frames(1);
  }
}

TEST_F(HintTest, ADrivingCarMakesAPathUnusable) {
  // Car 0 is walled in below; car 1 stands in its way up and could slide aside.
  BuildLot(6, 8, {Rec(2, 19), Rec(6, 37), Rec(1, 1, 270), Rec(6, 0), Rec(6, 6), Rec(6, 5)});
  ExpectHint({2, 90, 1, 3, EmRType::HINDER_BARRIER}, {0, 0, 19, -1, EmRType::OUT});
  CarOf(2)->emms = EmMStatus::PARK;  // the hinder starts to drive: nothing to plan round it
  ExpectNoHint();
}

TEST_F(HintTest, BoxesJetsAndPostsArePassableButBarriersAndPedestriansAreNot) {
  struct Case {
    int type;
    bool passable;
  } cases[] = {{13, true}, {19, true}, {22, true}, {6, false}, {15, false}};
  for (const Case& c : cases) {
    // Car 0 in columns 2-3, rows 4-6; the piece stands in its path up, a barrier below it.
    std::string route = c.type == 15 ? "{\"0\": 14}" : "{}";
    BuildLot(6, 8, {Rec(2, 26), Rec(6, 44), Rec(c.type, 14, 0, route)});
    if (c.passable) ExpectHint({0, 0, 0, 0, EmRType::OUT}, {0, 0, 0, 0, EmRType::OUT});
    else ExpectNoHint();
    game->node()->Destroy();
    Frames(1);
  }
}

TEST_F(HintTest, ACellNamingAGonePieceIsLoggedAndPassed) {
  BuildLot(6, 8, {Rec(2, 26), Rec(6, 44), Rec(6, 14)});
  ExpectNoHint();
  // A booster takes the barrier away; its cell keeps its mark.
  game->RemoveTile(Piece(2));
  for (bool fast : {true, false}) {
    LogCapture log;
    auto p = fast ? game->FindMinStepOutCar() : game->FindMinStepOutCarReference();
    ASSERT_TRUE(p.first);
    EXPECT_EQ(p.first->angle, 0);
    EXPECT_TRUE(log.HasError("no seek idx -1")) << fast;
  }
}

TEST_F(HintTest, TheSnapshotPlacesIdleCarsWhereTheyStand) {
  BuildLot(6, 8, {Rec(2, 13)});
  Car* car = CarOf(0);
  // The car stands one row lower than its anchor says (a bounce left it there).
  car->SetPosition(car->position() + Vec3{0, 0, -1});
  Game::Emmaps m = game->GetCurPutSSMI();
  EXPECT_EQ(car->idx, 19);
  EXPECT_EQ(car->nullTiles.size(), 6u);
  EXPECT_EQ(m->at(3, 1), Game::_SSMI(19, car->oid));
  EXPECT_EQ(m->at(2, 1), Game::_SSMI(-1, -1));
  EXPECT_EQ(game->mNulltiles[19]->idx, 19);
  EXPECT_EQ(game->mNulltiles[13]->emtt, EmTType::NULL_);
}

TEST_F(HintTest, ASearchOverBudgetGivesNoHintYet) {
  BuildLot(6, 8, {Rec(2, 19), Rec(6, 37), Rec(1, 1, 270), Rec(6, 0), Rec(6, 6), Rec(6, 5)});
  const int64_t keep = Game::s_hintNodeBudget();
  Game::s_hintNodeBudget() = 3;
  EXPECT_FALSE(game->FindMinStepOutCar().first);
  EXPECT_TRUE(game->bHintIncomplete);
  Game::s_hintNodeBudget() = keep;
  EXPECT_TRUE(game->FindMinStepOutCar().first);
  EXPECT_FALSE(game->bHintIncomplete);
}

}  // namespace
}  // namespace unpark::test

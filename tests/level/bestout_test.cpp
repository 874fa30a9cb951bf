// The hint's finger on the board: when it shows, where it slides, when it moves on, and that
// following it never runs a car into a pedestrian.
#include <iostream>

#include "engine/Scene.h"
#include "tests/level/finger_player.h"
#include "tests/level/game_fixture.h"
#include "tests/level/record_source.h"
#include "tests/testkit/HintRandomBoard.h"
#include "tests/testkit/ShippedMaps.h"

namespace unpark::test {
namespace {

class BestOutTest : public GameTest {
 protected:
  Node* FingerNode() {
    Node* layer = Scenes::Active().FindRoot("finger");
    return layer ? layer->FindChild("fingerNode") : nullptr;
  }
  Tile* Shown() { return game->cursssop ? game->cursssop->car.get() : nullptr; }
  void PressHint() {
    LocalEvent::Send("show_bestoutcar");
    Frames(1);
  }
};

TEST_F(BestOutTest, TheHintButtonShowsTheFingerSlidingAlongTheFreeCarsWay) {
  // A barrier above the car: it backs out downwards.
  Build(6, 8, {Rec(6, 1), Rec(2, 13)});
  Settle();
  EXPECT_FALSE(FingerNode());
  PressHint();
  ASSERT_TRUE(game->bBestOutCar);
  ASSERT_TRUE(FingerNode());
  EXPECT_EQ(Shown(), Piece(1));
  const Game::_FingerPath& f = game->fingerPath;
  // Down the screen (the view's slant bends it a little sideways).
  EXPECT_LT(f.to.y, f.from.y);
  EXPECT_LT(std::abs(f.to.x - f.from.x), f.from.y - f.to.y);
  EXPECT_EQ(f.slide, 1.4f);  // CAR1
  // It stands at the start, slides after 0.3 s and is back at the start after the loop.
  Node* n = FingerNode();
  EXPECT_EQ(n->localPosition, f.from);
  Frames(60);
  EXPECT_LT(n->localPosition.y, f.from.y);
  EXPECT_GT(n->localPosition.y, f.to.y);
  // A second press starts no second finger or refresh.
  PressHint();
  Frames(40);
  Node* layer = Scenes::Active().FindRoot("finger");
  int fingers = 0;
  for (int i = 0; i < layer->childCount(); ++i) fingers += layer->child(i)->name == "fingerNode";
  EXPECT_EQ(fingers, 1);
}

TEST_F(BestOutTest, ASwipeShowsTheNextCarAndABounceMovesTheFingerAtOnce) {
  // Car 1 (right column) is free; car 0 needs car 2 moved first.
  Build(6, 8, {Rec(2, 1), Rec(2, 37), Rec(1, 26, 90), Rec(6, 43), Rec(6, 44), Rec(6, 45), Rec(6, 40)});
  Settle();
  PressHint();
  Tile* first = Shown();
  ASSERT_TRUE(first);
  ASSERT_TRUE(FollowFinger(level));
  // The swipe takes the finger away and a new one points at another car straight away.
  EXPECT_GE(Count("remove_finger"), 2);
  EXPECT_TRUE(game->fingerPath.shown);
  EXPECT_NE(Shown(), first);
  ASSERT_TRUE(RunUntil([&] { return !game->_CarsRunningOnLot(); }, 600));
  Frames(31);  // the next refresh works out a hint found while the car still ran
  ASSERT_TRUE(game->fingerPath.shown);

  // A car flicked into another bounces: the finger moves on in that frame.
  Build(6, 8, {Rec(2, 1), Rec(2, 37), Rec(6, 43), Rec(6, 44), Rec(6, 45), Rec(6, 40), Rec(6, 42)});
  Settle();
  PressHint();
  const int before = Count("car_to_ball");
  Flick(CarOf(0), {0, -40});  // down into car 1
  ASSERT_TRUE(RunUntil([&] { return Count("car_to_ball") > before; }, 300));
  EXPECT_TRUE(game->fingerPath.shown);
}

TEST_F(BestOutTest, LeavingTheLevelStopsTheFingerTheRefreshAndTheHandlers) {
  Build(6, 8, {Rec(2, 13)});
  Settle();
  PressHint();
  ASSERT_TRUE(FingerNode());
  game->ClearGame();
  Frames(1);
  EXPECT_FALSE(FingerNode());
  EXPECT_FALSE(game->bBestOutCar);
  EXPECT_FALSE(game->cursssop);
  Frames(40);  // the refresh has run once more and ended itself
  game->InitGame();
  Frames(60);
  LocalEvent::Send("car_to_ball");
  LocalEvent::Send("remove_finger", true);
  EXPECT_FALSE(FingerNode());
  EXPECT_FALSE(game->fingerPath.shown);
}

TEST_F(BestOutTest, ALevelTutorialShowsTheFingerItselfAndWaitsASecondAfterASwipe) {
  GameRecord rec;
  rec.noviceLv1Pending = true;
  MapTile map;
  ASSERT_NO_FATAL_FAILURE(MakeMap(map, 6, 8, {Rec(2, 13), Rec(2, 16)}));
  game = level.Build(map);
  ScopedRecordSource source([rec] { return rec; });
  Frames(1);
  Frames(int(0.75f * 60));
  EXPECT_FALSE(game->fingerPath.shown);
  Frames(int(0.1f * 60));
  ASSERT_TRUE(game->fingerPath.shown);
  Tile* first = Shown();
  ASSERT_TRUE(FollowFinger(level));
  EXPECT_FALSE(game->fingerPath.shown);
  Frames(50);
  EXPECT_FALSE(game->fingerPath.shown);
  Frames(15);
  ASSERT_TRUE(game->fingerPath.shown);
  EXPECT_NE(Shown(), first);
}

TEST_F(BestOutTest, ACarStillLeavingAcrossTheWayHoldsTheHintBack) {
  // Car 0 drives up its column; car 1 stands across the top edge of that column, as a car waiting
  // for the road does, which the snapshot does not see.
  Build(6, 8, {Rec(2, 25), Rec(2, 4)});
  Settle();
  Car* waiting = CarOf(1);
  Game::_SSSOP up;
  up.car = Piece(0);
  up.angle = 0;
  up.emrt = Game::_SSSOP::EmRType::OUT;
  waiting->SetPosition(game->GetTilePosWithIdx(1) + Vec3{0.5f, 0, 1.0f});
  for (EmMStatus st : {EmMStatus::WAIT, EmMStatus::OUT, EmMStatus::ROAD}) {
    waiting->emms = st;
    EXPECT_EQ(game->_HintMoveClear(up), st == EmMStatus::ROAD) << int(st);
  }
}

// Pedestrians: the hint never points a car into one, now or by the time the car passes.
struct RoleCase {
  const char* what;
  std::vector<std::string> recs;
};

TEST_F(BestOutTest, ThePedestrianHintAvoidsLanesAPedestrianTouchesOrWillCross) {
  // Car 0 (columns 1-2, rows 4-6) can only drive up, through row 2; car 1 at the bottom right is
  // free and safe.
  const std::vector<RoleCase> cases = {
      // Walking left along row 2 from column 4: in the lane a second from now.
      {"walking towards the lane", {Rec(2, 25), Rec(2, 34), Rec(6, 43), Rec(15, 16, 0, "{\"0\": 12}")}},
      // Standing in column 0 with its body already over column 1.
      {"halfway into the lane", {Rec(2, 25), Rec(2, 34), Rec(6, 43), Rec(15, 12, 0, "{\"0\": 12}")}},
  };
  for (const RoleCase& c : cases) {
    SCOPED_TRACE(c.what);
    Build(6, 8, c.recs);
    Settle();
    if (std::string(c.what) == "halfway into the lane") {
      Piece(3)->rsStopTime = 10;
      Piece(3)->SetPosition(game->GetTilePosWithIdx(12) + Vec3{0.45f, 0, 0});
    }
    for (bool fast : {true, false}) {
      auto [first, last] = fast ? game->FindMinStepOutCar() : game->FindMinStepOutCarReference();
      ASSERT_TRUE(first) << fast;
      EXPECT_EQ(first->car.get(), Piece(1)) << fast;
    }
    Game::_SSSOP up;
    up.car = Piece(0);
    up.angle = 0;
    up.emrt = Game::_SSSOP::EmRType::OUT;
    EXPECT_FALSE(game->_HintMoveClear(up));
    // Gone from the lot, the pedestrian leaves car 0 free again.
    game->RemoveTile(Piece(3));
    EXPECT_TRUE(game->_HintMoveClear(up));
  }
}

TEST_F(BestOutTest, APedestrianWalkingIntoTheShownWayTakesTheHintAwayAtTheNextRefresh) {
  // Car 0 (columns 1-2) can only drive up; the pedestrian walks left along row 2 from column 6.
  Build(7, 8, {Rec(2, 29), Rec(6, 50), Rec(15, 20, 0, "{\"0\": 14}")});
  Settle();
  PressHint();
  ASSERT_TRUE(game->fingerPath.shown);
  ASSERT_EQ(Shown(), Piece(0));
  int frames = 0;
  while (frames < 60 * 4 && game->fingerPath.shown) {
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(game->fingerPath.shown);
  // Taken away at a refresh well before the pedestrian's body reaches the lane.
  EXPECT_GT(Piece(2)->position().x, game->GetTilePosWithIdx(16).x + 0.5f);
}

// Seeded lots with pedestrians walking across rows and columns; the player follows the finger.
TEST_F(BestOutTest, FollowingTheFingerOnLotsWithWalkingPedestriansNeverCausesAnAccident) {
  int won = 0, moves = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    hintboard::Rng rng(seed);
    const int W = 6 + rng.Below(3), H = 7 + rng.Below(3);
    auto b = hintboard::RandomBoard(seed, W, H, W * H / 6, false);
    // Keep about half of the cars and put two or three walkers on free cells, each crossing the lot.
    std::vector<bool> used(size_t(W * H), false);
    std::vector<std::string> recs;
    for (size_t n = 0; n < b.records.size(); ++n) {
      const auto& r = b.records[n];
      if (n % 2 && r.t <= 5) continue;
      int w = r.t == 1 ? 2 : r.t == 2 ? 2 : r.t == 3 ? 2 : 1, h = r.t == 1 ? 2 : r.t == 2 ? 3 : r.t == 3 ? 4 : 1;
      if (r.a == 90 || r.a == 270) std::swap(w, h);
      for (int y = r.i / W; y < r.i / W + h; ++y)
        for (int x = r.i % W; x < r.i % W + w; ++x) used[size_t(x + y * W)] = true;
      recs.push_back(Rec(r.t, r.i, r.a));
    }
    for (int k = 0, tries = 0; k < 2 + int(seed % 2) && tries < 200; ++tries) {
      int cell = rng.Below(W * H);
      if (used[size_t(cell)]) continue;
      used[size_t(cell)] = true;
      int row = cell / W, col = cell % W;
      int to = rng.Below(2) ? row * W + (col < W / 2 ? W - 1 : 0) : (row < H / 2 ? H - 1 : 0) * W + col;
      recs.push_back(Rec(15, cell, 0, "{\"0\": " + std::to_string(to) + "}"));
      ++k;
    }
    Build(W, H, recs);
    FingerPlay p = PlayByFinger(level, 60 * 60);
    EXPECT_EQ(p.accidents, 0) << "seed " << seed << " after " << p.moves << " moves";
    won += p.won;
    moves += p.moves;
    game->node()->Destroy();
    Frames(1);
  }
  // The finger was followed, not just waited on.
  std::cout << "pedestrian lots: " << won << " won in " << moves << " moves\n";
  EXPECT_GE(won, 20);
}

// Every shipped level: pressed at the start, the finger shows whenever the hint has a move that can
// be followed, and it stands on the screen.
TEST_F(BestOutTest, EveryShippedLevelWithAMoveShowsTheFingerOnScreen) {
  MapStore maps;
  ASSERT_TRUE(test::ReadShippedMaps(&maps));
  int shown = 0, waited = 0;
  for (const auto& [key, map] : maps) {
    SCOPED_TRACE(key);
    game = level.Build(map);
    level.Settle();
    auto [first, last] = game->FindMinStepOutCar();
    const bool followable = first && game->_HintMoveClear(*first);
    PressHint();
    EXPECT_EQ(game->fingerPath.shown, followable);
    if (game->fingerPath.shown) {
      ++shown;
      const Vec2 p = ScreenOfLayerPoint(game->fingerPath.from);
      EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < float(Screen::width()) && p.y < float(Screen::height())) << p.x << "," << p.y;
    } else {
      waited += first != nullptr;
    }
    game->node()->Destroy();
    Frames(1);
  }
  std::cout << "finger shown on " << shown << " levels, waiting on " << waited << "\n";
  EXPECT_GT(shown, 0);
}

// The first thirty ordinary levels played only by following the finger.
TEST_F(BestOutTest, TheFirstThirtyOrdinaryLevelsFollowingOnlyTheFinger) {
  MapStore maps;
  ASSERT_TRUE(test::ReadShippedMaps(&maps));
  int won = 0;
  std::string notWon;
  for (int lv = 0; lv < 30; ++lv) {
    const std::string key = "0_" + std::to_string(lv);
    const MapTile* map = maps.Find(key);
    ASSERT_TRUE(map) << key;
    game = level.Build(*map);
    FingerPlay p = PlayByFinger(level);
    EXPECT_EQ(p.accidents, 0) << key;
    won += p.won;
    if (!p.won) notWon += key + " (" + p.why + ", " + std::to_string(p.moves) + " moves) ";
    game->node()->Destroy();
    Frames(1);
  }
  RecordProperty("won", won);
  RecordProperty("not_won", notWon);
  std::cout << "finger play: " << won << " of 30 won; not won: " << notWon << "\n";
  EXPECT_GE(won, 25) << notWon;
}

}  // namespace
}  // namespace unpark::test

// A box knocked by a car stops that car once and is then off the board: gone from the box list
// and the cell lookups at the hit, flown off the lot, hidden two seconds later, and the next run
// along the same lane passes its cell and leaves the lot.
#include "tests/level/game_fixture.h"
#include "engine/physics/Rigidbody.h"

namespace unpark::test {
namespace {

TEST_F(GameTest, AKnockedBoxLeavesTheBoardAtTheHit) {
  for (int type : {13, 14}) {  // a box, two stacked boxes
    SCOPED_TRACE(type);
    // A 2 x 3 car in columns 1-2, rows 4-6; the box in column 1, row 1, in its way up.
    Build(6, 8, {Rec(2, 25), Rec(type, 7)});
    Settle();
    Car* car = CarOf(0);
    const size_t stacked = type == 14 ? 2 : 1;
    std::vector<Tile*> boxes;
    for (size_t k = 0; k < stacked; ++k) boxes.push_back(Piece(1, static_cast<int>(k)));
    ASSERT_EQ(game->mBoxs, boxes);
    Flick(car, {0, 40});
    ASSERT_TRUE(RunUntil([&] { return car->emms == EmMStatus::BALL; }));
    EXPECT_TRUE(game->mBoxs.empty());
    for (Tile* box : boxes) EXPECT_NE(game->FindTileWithTIdx(7), box);
    ASSERT_TRUE(RunUntil([&] { return car->emms == EmMStatus::NULL_; }));
    EXPECT_FLOAT_EQ(car->position().z, 0.5f);  // stopped flush where the box stood

    Frames(150);  // the throw is over
    for (Tile* box : boxes) EXPECT_FALSE(box->node()->activeSelf());
    Flick(car, {0, 40});
    EmMStatus after = EmMStatus::PARK;
    ASSERT_TRUE(RunUntil([&] {
      if (car->emms == EmMStatus::PARK) return false;
      after = car->emms;
      return true;
    }));
    EXPECT_EQ(after, EmMStatus::OUT);
    game->node()->Destroy();
    Frames(1);
  }
}

}  // namespace
}  // namespace unpark::test

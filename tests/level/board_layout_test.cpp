// Positions, occupancy, rounding, clipping and the set-up's piece lists on small lots.
#include "tests/level/game_fixture.h"
#include "tests/level/record_source.h"

namespace unpark::test {
namespace {

TEST_F(GameTest, PiecesStandOnTheirFootprintsAndOccupyTheirCells) {
  // CAR1 heading 0 at 13, CAR1 heading 90 at 37, an edge fence in row 0, a decorative BARRIER11.
  Build(6, 8, {Rec(2, 13), Rec(2, 37, 270), Rec(11, 3), Rec(18, 47)});
  Tile* up = Piece(0);
  Tile* across = Piece(1);
  Tile* fence = Piece(2);
  EXPECT_EQ(up->position(), (Vec3{-1, 0, 0.5f}));
  EXPECT_EQ(across->angle, 90);
  EXPECT_EQ(across->position(), (Vec3{-0.5f, 0, -3.0f}));
  EXPECT_EQ(fence->angle, 90);  // forced by the top edge
  EXPECT_FLOAT_EQ(fence->position().x, 0.5f);
  EXPECT_FLOAT_EQ(fence->position().z, 3.7f);
  for (int cell : {13, 14, 19, 20, 25, 26}) {
    EXPECT_EQ(game->mNulltiles[size_t(cell)]->emtt, EmTType::CAR1) << cell;
    EXPECT_EQ(game->mNulltiles[size_t(cell)]->idx, 13) << cell;
  }
  for (int cell : {37, 38, 39, 43, 44, 45}) EXPECT_EQ(game->mNulltiles[size_t(cell)]->idx, 37) << cell;
  EXPECT_EQ(game->mNulltiles[12]->emtt, EmTType::NULL_);
  EXPECT_EQ(game->mNulltiles[12]->idx, -1);
  // The decorative piece is in no list but its cell is taken.
  EXPECT_EQ(game->mBarriers.size(), 1u);
  EXPECT_EQ(game->mNulltiles[47]->emtt, EmTType::BARRIER11);
}

TEST_F(GameTest, GridRoundingAndFootprintClipping) {
  Build(6, 8, {Rec(1, 0)});
  // x-term 2.5 rounds to 2, 3.5 to 4.
  EXPECT_EQ(game->GetTileXYWithGPos({0, 0, 0}, {1, 1}).x, 2);
  EXPECT_EQ(game->GetTileXYWithGPos({1, 0, 0}, {1, 1}).x, 4);
  EXPECT_EQ(game->GetTileXYWithGPos({-1, 0, 0.5f}, {2, 3}), (Vec2{1, 2}));
  EXPECT_TRUE(game->FindAreaNullTiles(5, {2, 3}).empty());   // clipped by the last column
  EXPECT_TRUE(game->FindAreaNullTiles(42, {1, 2}).empty());  // clipped by the last row
  EXPECT_TRUE(game->FindAreaNullTiles(1, {1, 1}).empty());   // taken by the car
  EXPECT_EQ(game->FindAreaNullTiles(8, {2, 3}).size(), 6u);
  EXPECT_EQ(game->FindTileNullWithXY(6, 0), nullptr);
  EXPECT_EQ(game->FindTileNullWithXY(5, 7), game->mNulltiles.back());
  S4Side s = game->GetMapTile4Side();
  EXPECT_EQ(s.top, 4);
  EXPECT_EQ(s.left, -3);
}

TEST_F(GameTest, LookupsSearchCarsFirstAndRemoveTakesOnePiece) {
  Build(6, 8, {Rec(15, 0, 0, "{\"0\": 1}"), Rec(1, 0), Rec(14, 20)});
  Tile* role = Piece(0);
  Tile* car = Piece(1);
  EXPECT_EQ(game->FindTileWithTIdx(0), car);
  EXPECT_EQ(game->FindTileWithOid(role->oid), role);
  EXPECT_EQ(game->FindCarWithOid(role->oid), nullptr);
  // Two stacked boxes, one cell.
  ASSERT_EQ(game->mBoxs.size(), 2u);
  EXPECT_EQ(game->mBoxs[1]->position().y - game->mBoxs[0]->position().y, 1);
  EXPECT_EQ(game->mNulltiles[20]->emtt, EmTType::BOX2);
  game->RemoveTile(car);
  EXPECT_TRUE(game->mCars.empty());
  EXPECT_EQ(game->mNulltiles[0]->emtt, EmTType::ROLE0);  // the first record took the cell; removal leaves it
  Frames(1);
  EXPECT_FALSE(Piece(1));
}

TEST_F(GameTest, ParkLinesDependOnTheLotSize) {
  struct Case {
    int W, H;
    std::vector<float> xs;
    int rows;
  } cases[] = {{6, 8, {}, 0}, {8, 8, {-2, 0, 2}, 2}, {9, 7, {-3, -1, 1, 3}, 1}};
  for (const auto& c : cases) {
    Build(c.W, c.H, {Rec(1, 0)});
    Node* lines = game->node()->FindChild("parklines");
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->childCount(), int(c.xs.size()) * c.rows) << c.W << "x" << c.H;
    for (size_t i = 0; i < c.xs.size() && lines->childCount() > 0; ++i)
      EXPECT_FLOAT_EQ(lines->child(int(i))->localPosition.x, c.xs[i]);
    game->node()->Destroy();
    Frames(1);
  }
}

TEST_F(GameTest, CarsAppearThenTouchIsReleased) {
  Build(6, 8, {Rec(1, 0), Rec(2, 13), Rec(3, 2)});
  EXPECT_TRUE(TouchLocks::IsLocked("_ToShowAnim"));
  Settle();
  EXPECT_FALSE(TouchLocks::IsLocked("_ToShowAnim"));
  for (Car* c : game->mCars) {
    EXPECT_TRUE(c->node()->activeSelf());
    EXPECT_NEAR(c->node()->localScale.x, 1.0f, 1e-4f);
  }
  // The angled near camera for a small lot.
  EXPECT_GE(Game::s_gcdr(), 1.3f);
}

TEST_F(GameTest, ResetRebuildsTheSameLevel) {
  Build(6, 8, {Rec(1, 0)});
  int firstOid = Piece(0)->oid;
  // A reset takes the record as it is now but not its level.
  GameRecord moved;
  moved.lv = 5;
  ScopedRecordSource source([moved] { return moved; });
  LocalEvent::Send("reset_game");
  Frames(1);
  ASSERT_TRUE(Piece(0));
  EXPECT_GT(Piece(0)->oid, firstOid);
  EXPECT_EQ(game->maplv, 0);
  EXPECT_EQ(game->playerRecord.lv, 5);
  EXPECT_EQ(game->mCars.size(), 1u);
  EXPECT_EQ(game->mNulltiles.size(), 48u);
}

}  // namespace
}  // namespace unpark::test

// The level reads the player's record once per build, keeps its copy, and hands back the one field
// it changes.
#include "tests/level/game_fixture.h"
#include "tests/level/record_source.h"

namespace unpark::test {
namespace {

TEST_F(GameTest, EachBuildReadsTheRecordOnceAndTheNextLevelSeesItsChange) {
  // Level 0_1 is kept aside (each Build replaces the store); its board is not the one under test.
  Build(6, 8, {Rec(1, 0), Rec(1, 2)}, 0, 0, "0_1");
  const MapTile next = *MapConfig::Ins().FindMapWithKey("0_1");
  game->node()->Destroy();
  Frames(1);

  GameRecord live;
  int reads = 0;
  ScopedRecordSource source([&] {
    ++reads;
    return live;
  });
  Build(6, 8, {Rec(1, 0)});
  MapConfig::Ins().mapTiles.Put(next.key, next);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(game->maplv, 0);
  EXPECT_EQ(game->mCars.size(), 1u);

  live.lv = 1;
  live.skincar = 1002;
  Frames(30);
  LocalEvent::Send("skin_up", 1002);
  EXPECT_EQ(reads, 1);  // playing and re-skinning read the level's copy
  EXPECT_EQ(game->playerRecord.skincar, 1014);

  LocalEvent::Send("start_game");
  Frames(1);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(game->maplv, 1);
  EXPECT_EQ(game->mCars.size(), 2u);
  EXPECT_EQ(game->playerRecord.skincar, 1002);
}

TEST_F(GameTest, TheBoxTutorialGoesBackToTheRecordOnce) {
  GameRecord live;  // an early level: the box tutorial is due
  std::vector<GameRecord> handedBack;
  ScopedRecordSource source([&] { return live; },
                            [&](const GameRecord& r) {
                              handedBack.push_back(r);
                              live.isShowBoxNovice = r.isShowBoxNovice;
                            });
  Build(6, 8, {Rec(2, 13), Rec(13, 30)});
  ASSERT_EQ(handedBack.size(), 1u);
  EXPECT_TRUE(handedBack[0].isShowBoxNovice);
  EXPECT_TRUE(game->playerRecord.isShowBoxNovice);

  LocalEvent::Send("reset_game");
  Frames(1);
  EXPECT_EQ(handedBack.size(), 1u);  // the record has it now

  // Without a box there is nothing to show.
  live.isShowBoxNovice = false;
  game->node()->Destroy();
  Frames(1);
  Build(6, 8, {Rec(2, 13)});
  EXPECT_EQ(handedBack.size(), 1u);
}

}  // namespace
}  // namespace unpark::test

// The level reads the player's record once per build, keeps its copy, and hands back the one field
// it changes.
#include "tests/level/game_fixture.h"
#include "tests/level/record_source.h"

namespace unpark::test {
namespace {

class RecordTest : public GameTest {
 protected:
  // Puts the level in the map store, where a board without a map of its own looks it up.
  void AddMap(int W, int H, const std::vector<std::string>& records, const std::string& key) {
    MapTile map;
    ASSERT_NO_FATAL_FAILURE(MakeMap(map, W, H, records, 0, 0, key));
    MapConfig::Ins().mapTiles.Put(key, map);
  }
  // A board that learns its level from the installed source only.
  void StartBoard() {
    game = Node::Create("board")->AddComponent<Game>();
    Frames(1);
  }
};

TEST_F(RecordTest, EachBuildReadsTheRecordOnceAndTheNextLevelSeesItsChange) {
  AddMap(6, 8, {Rec(1, 0)}, "0_0");
  AddMap(6, 8, {Rec(1, 0), Rec(1, 2)}, "0_1");
  GameRecord live;
  int reads = 0;
  ScopedRecordSource source([&] {
    ++reads;
    return live;
  });
  StartBoard();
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

TEST_F(RecordTest, ALevelWithBoxesAsksForTheBoxHintUntilTheRecordHasSeenIt) {
  AddMap(6, 8, {Rec(2, 13), Rec(13, 30)}, "0_0");
  AddMap(6, 8, {Rec(2, 13)}, "0_1");
  GameRecord live;  // an early level: the box tutorial is due
  int handedBack = 0;
  ScopedRecordSource source([&] { return live; }, [&](const GameRecord&) { ++handedBack; });
  auto asks = std::make_shared<int>(0);
  LocalEvent::On("open_boxnovice", "test", [asks] { ++*asks; }, nullptr);
  StartBoard();
  EXPECT_EQ(*asks, 1);
  // The board asks; only the pop-up, once open, tells the record.
  EXPECT_EQ(handedBack, 0);
  EXPECT_FALSE(game->playerRecord.isShowBoxNovice);

  // Not seen yet (no pop-up could open): the next start asks again.
  LocalEvent::Send("reset_game");
  Frames(1);
  EXPECT_EQ(*asks, 2);

  live.isShowBoxNovice = true;
  LocalEvent::Send("reset_game");
  Frames(1);
  EXPECT_EQ(*asks, 2);

  // Without a box there is nothing to show.
  live.isShowBoxNovice = false;
  live.lv = 1;
  LocalEvent::Send("start_game");
  Frames(1);
  EXPECT_EQ(game->maplv, 1);
  EXPECT_EQ(*asks, 2);
  EXPECT_EQ(handedBack, 0);
}

}  // namespace
}  // namespace unpark::test

// The record reaches the layers that only know hooks, and the board pulls its view of it.
#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "app/common/Wiring.h"
#include "app/game/LevelScene.h"
#include "board/Game.h"
#include "board/GameRecord.h"
#include "engine/Paths.h"
#include "framework/AudioSettings.h"
#include "framework/LocalEvent.h"
#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "progress/screens/GameUIServices.h"
#include "progress/startup/StartupLoads.h"
#include "tables/MapConfig.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {
namespace {

// Every test gets a new default record after the base set-up, so the coins, level and skin it
// reads first are the defaults and not what an earlier test left in the global pointer.
class WiringTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    UserData::user = std::make_unique<UserData>();
  }
};

TEST_F(WiringTest, WalletAndSwitchesReadAndWriteTheRecord) {
  InstallWiring(WiringFor::Game);
  // A default record starts with 500 coins, so spending 120 leaves 380. The spend also sets
  // isSpendCoin on the record.
  EXPECT_EQ(Wallet::Get(Currency::Coin), 500);
  EXPECT_TRUE(Wallet::Spend(Currency::Coin, 120, "test"));
  EXPECT_EQ(UserData::user->coin, 380);
  EXPECT_TRUE(UserData::user->isSpendCoin);
  // One credit of socks raises three counters together: the balance, the day's count and the
  // running sum.
  Wallet::Credit(Currency::Sock, 3);
  EXPECT_EQ(UserData::user->sock, 3);
  EXPECT_EQ(UserData::user->dailySock, 3);
  EXPECT_EQ(UserData::user->sockSum, 3);

  PlayerSettings::Set(PlayerSettings::Key::Sound, false);
  EXPECT_FALSE(UserData::user->sound);
  EXPECT_FALSE(AudioSettings::Get().SoundOn());
  // Music has its own switch, so turning the sound off must leave it on.
  EXPECT_TRUE(AudioSettings::Get().MusicOn());
}

TEST_F(WiringTest, TheBoardPullsTheRecordAsItStandsAndHandsBackItsChange) {
  InstallWiring(WiringFor::Game);
  InstallWiring(WiringFor::Game);  // again: the same hooks, nothing added twice
  // The view is pulled, so nothing listens for the record's changes.
  for (const char* ev : {"syncdata", "start_game", "reset_game"}) EXPECT_FALSE(LocalEvent::HasEvent(ev)) << ev;

  UserData::user->emlvt = EmLvType::BOSS;
  UserData::user->lv = 4;
  UserData::user->skincar = 1002;
  GameRecord r = GameRecord::Read();
  EXPECT_EQ(r.emlvt, EmLvType::BOSS);
  EXPECT_EQ(r.lv, 4);
  EXPECT_EQ(r.skincar, 1002);
  std::string error;
  ASSERT_TRUE(LevelScene::LoadMaps("", &error)) << error;
  ASSERT_NE(MapConfig::Ins().GetCurMapTile(), nullptr);
  // The map key joins the level type and the level number, so a BOSS record at lv 4 selects "3_4".
  EXPECT_EQ(MapConfig::Ins().GetCurMapTile()->key, "3_4");

  // A record replaced wholesale (as loading does) is what the next read sees.
  UserData::user = std::make_unique<UserData>();
  // The hooks have to look the record up through UserData::user at each read. One that kept the
  // old pointer would miss this lv 9.
  UserData::user->lv = 9;
  EXPECT_EQ(GameRecord::Read().lv, 9);
  EXPECT_EQ(GameRecord::Read().emlvt, EmLvType::ORDINARY);

  int saves = 0;
  LocalEvent::On("syncdata", "test", [&] { ++saves; });
  // Read hands out a copy. Setting a field on it changes nothing in the record until Commit writes
  // it back and sends "syncdata", here exactly once.
  GameRecord changed = GameRecord::Read();
  changed.isShowBoxNovice = true;
  changed.Commit();
  EXPECT_TRUE(UserData::user->isShowBoxNovice);
  EXPECT_EQ(saves, 1);
  EXPECT_TRUE(GameRecord::Read().isShowBoxNovice);
}

TEST_F(WiringTest, ALevelOpenedDirectlyPlaysWithoutTheSavedRecord) {
  InstallWiring(WiringFor::DirectLevel);
  UserData::user->lv = 7;
  UserData::user->skincar = 1002;
  // With DirectLevel the board gets a default GameRecord, so the lv 7 and skin 1002 set above
  // don't show, while the wallet still answers with a new record's 500 coins.
  EXPECT_EQ(GameRecord::Read().lv, 0);
  EXPECT_EQ(GameRecord::Read().skincar, GameRecord{}.skincar);
  EXPECT_EQ(Wallet::Get(Currency::Coin), 500);
}

TEST_F(WiringTest, EachLevelIsBuiltFromTheRecordAsItStandsWhenItStarts) {
  Paths::SetAssetsRoot(UNPARK_SOURCE_ASSETS);
  std::string error;
  // The maps are loaded before the Game exists, because it looks its level up in them when it
  // starts.
  ASSERT_TRUE(LevelScene::LoadMaps("", &error)) << error;
  InstallWiring(WiringFor::Game);
  UserData::user->lv = 2;
  Game* game = Node::Create("board")->AddComponent<Game>();
  // The Game starts within this frame: it pulls the record and builds level 2. 1014 is the skin of
  // a default record.
  Frames(1);
  EXPECT_EQ(game->maplv, 2);
  EXPECT_EQ(game->playerRecord.skincar, 1014);

  // Changed between two levels: the level running keeps its copy, the next one sees the change.
  UserData::user->lv = 3;
  UserData::user->skincar = 1002;
  Frames(1);
  EXPECT_EQ(game->playerRecord.lv, 2);
  EXPECT_EQ(game->playerRecord.skincar, 1014);
  // The running Game listens for this event and pulls the record again, so level and skin change
  // together here and not in the frame before.
  LocalEvent::Send("start_game");
  Frames(1);
  EXPECT_EQ(game->maplv, 3);
  EXPECT_EQ(game->playerRecord.lv, 3);
  EXPECT_EQ(game->playerRecord.skincar, 1002);
  EXPECT_FALSE(game->mCars.empty());
}

}  // namespace
}  // namespace unpark::test

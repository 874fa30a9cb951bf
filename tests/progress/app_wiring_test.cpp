// The record reaches the layers that only know hooks, and the board's view follows it.
#include <gtest/gtest.h>

#include "board/GameRecord.h"
#include "framework/AudioSettings.h"
#include "framework/LocalEvent.h"
#include "framework/Wallet.h"
#include "progress/startup/AppWiring.h"
#include "progress/record/UserData.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {
namespace {

// Both records are fresh before the hooks go in, so each test starts from default values.
// GameRecord::Cur() is shared between tests, so TearDown resets it as well.
class AppWiringTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    UserData::user = std::make_unique<UserData>();
    GameRecord::Cur() = GameRecord{};
    AppWiring::InstallRecordHooks();
    AppWiring::InstallBoardSync();
  }
  void TearDown() override {
    GameRecord::Cur() = GameRecord{};
    WorldTest::TearDown();
  }
};

TEST_F(AppWiringTest, WalletAndSwitchesReadAndWriteTheRecord) {
  EXPECT_EQ(Wallet::Get(Currency::Coin), 500);
  // A fresh record holds 500 coins, so spending 120 leaves 380 and also marks the record as having
  // spent coins.
  EXPECT_TRUE(Wallet::Spend(Currency::Coin, 120, "test"));
  EXPECT_EQ(UserData::user->coin, 380);
  EXPECT_TRUE(UserData::user->isSpendCoin);
  // One credit of socks raises three counters: the balance, the day's count and the running sum.
  Wallet::Credit(Currency::Sock, 3);
  EXPECT_EQ(UserData::user->sock, 3);
  EXPECT_EQ(UserData::user->dailySock, 3);
  EXPECT_EQ(UserData::user->sockSum, 3);

  PlayerSettings::Set(PlayerSettings::Key::Sound, false);
  EXPECT_FALSE(UserData::user->sound);
  EXPECT_FALSE(AudioSettings::Get().SoundOn());
  EXPECT_TRUE(AudioSettings::Get().MusicOn());
}

TEST_F(AppWiringTest, BoardViewFollowsTheRecordAndHandsBackItsChange) {
  UserData::user->emlvt = EmLvType::BOSS;
  UserData::user->lv = 4;
  UserData::user->skincar = 1002;
  LocalEvent::Send("syncdata");
  EXPECT_EQ(GameRecord::Cur().emlvt, EmLvType::BOSS);
  EXPECT_EQ(GameRecord::Cur().lv, 4);
  EXPECT_EQ(GameRecord::Cur().skincar, 1002);

  // A record replaced wholesale (as loading does) is picked up when the next level starts.
  UserData::user = std::make_unique<UserData>();
  // No "syncdata" is sent for this change, so the board can only see level 9 if "start_game"
  // copies from the record that is current at that moment, not the one present when the sync was
  // installed.
  UserData::user->lv = 9;
  LocalEvent::Send("start_game");
  EXPECT_EQ(GameRecord::Cur().lv, 9);

  GameRecord::Cur().isShowBoxNovice = true;
  // Commit carries the board's change the other way, and it must land in the replacement record.
  GameRecord::Cur().Commit();
  EXPECT_TRUE(UserData::user->isShowBoxNovice);
}

}  // namespace
}  // namespace unpark::test

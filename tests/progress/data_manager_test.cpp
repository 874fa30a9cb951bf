/*
 * Drives loading and saving of the player record against a real preferences file in a temporary
 * folder. Init reads the JSON under "basedata" into UserData::user; a "syncdata" event only asks
 * for a save, and a 0.03 s timer does the writing. Tests therefore change the record, send the
 * event, advance frames and read the stored text back, with saveCount telling how many writes
 * succeeded. The record, its rules and the language hook are static, so each test has to set them
 * up and put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "framework/LocalEvent.h"
#include "progress/record/DataManager.h"
#include "tests/progress/record_rules_fake.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

namespace fs = std::filesystem;

class DataManagerTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The process id and the test name keep runs side by side from sharing a file. The folder is
    // emptied first, since an aborted run may have left one behind.
    dir = fs::temp_directory_path() / ("unpark_dm_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    ASSERT_TRUE(Paths::SetDataDir(dir.string()));
    DataManager::s_sysToGameLanguage = nullptr;
  }
  void TearDown() override {
    WorldTest::TearDown();
    // The store is closed before its folder is deleted, so no open database is left pointing at
    // removed files. The rules are replaced as well, or a fake set by one test would reach the
    // next.
    Prefs::Close();
    fs::remove_all(dir);
    DataManager::s_sysToGameLanguage = nullptr;
    UserData::rules = std::make_shared<RecordRules>();
  }
  // A missing key parses as JSON null, so a comparison on one of its fields fails as an ordinary
  // expectation instead of a parse error.
  nlohmann::json Stored() { return nlohmann::json::parse(Prefs::GetString("basedata", "null")); }
  fs::path dir;
};

TEST_F(DataManagerTest, FirstStartAdoptsTheSystemLanguageAndWritesOnce) {
  DataManager::s_sysToGameLanguage = [] { return std::string("Deutsch"); };
  DataManager* dm = DataManager::Ins();
  dm->Init();
  UserData& u = *UserData::user;
  EXPECT_EQ(u.language, "Deutsch");
  EXPECT_TRUE(u.sysupdate);
  EXPECT_FALSE(Prefs::HasKey("basedata"));  // written on the timer, not at once
  Frames(2);                                 // one 0.03 s period at 60 frames a second
  EXPECT_EQ(dm->saveCount, 1);
  nlohmann::json j = Stored();
  EXPECT_EQ(j["language"], "Deutsch");
  EXPECT_EQ(j["coin"], 500);
  EXPECT_EQ(j["ticket"], 0);
  EXPECT_EQ(j["homeId"], 1);
  EXPECT_EQ(j["skins"], nlohmann::json({1014, 2006, 3001, 4001}));
  Frames(10);
  EXPECT_EQ(dm->saveCount, 1);  // nothing new asked for
  EXPECT_FALSE(dm->TakeLoadProblem());
}

TEST_F(DataManagerTest, TenRequestsInOnePeriodGiveOneWriteOfTheLatestState) {
  DataManager* dm = DataManager::Ins();
  dm->Init();
  Frames(2);
  ASSERT_EQ(dm->saveCount, 1);
  for (int i = 1; i <= 10; ++i) {
    UserData::user->coin = 1000 + i;
    LocalEvent::Send("syncdata");
  }
  // One frame is about 0.017 s, short of the period; the second brings it to about 0.033 s and the
  // timer fires. The record is read at that moment, not at the event, so the last value, 1010, is
  // stored.
  Frames(1);
  EXPECT_EQ(dm->saveCount, 1);
  Frames(1);
  EXPECT_EQ(dm->saveCount, 2);
  EXPECT_EQ(Stored()["coin"], 1010);
}

TEST_F(DataManagerTest, ASaveNeverWaitsForAnotherWriterAndLandsOnceItIsGone) {
  DataManager* dm = DataManager::Ins();
  dm->Init();
  Frames(2);
  ASSERT_EQ(dm->saveCount, 1);
  // Another program (the designer's tool) holds the file's write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Prefs::FilePath().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, without anything having to be written, so every save
  // attempt meets a busy file.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture cap;
  UserData::user->coin = 4321;
  LocalEvent::Send("syncdata");
  const auto t0 = std::chrono::steady_clock::now();
  // Six frames are about 0.1 s and cover several periods, so the save is tried more than once
  // while the lock is held.
  Frames(6);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(ms, 500);  // waiting for the lock stalled each save by 2 s
  EXPECT_EQ(dm->saveCount, 1);
  EXPECT_TRUE(cap.HasError("saving later"));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // No new event is sent after the lock is released: the failed request must have stayed pending
  // for this write to happen.
  Frames(2);
  EXPECT_EQ(dm->saveCount, 2);
  EXPECT_EQ(Stored()["coin"], 4321);
}

TEST_F(DataManagerTest, ASecondStartReadsWhatTheFirstWrote) {
  DataManager::Ins()->Init();
  UserData::user->coin = 42;
  UserData::user->homeHouses["1_3"] = _House{2, 77};
  LocalEvent::Send("syncdata");
  Frames(2);
  // The whole serialized record is compared, so the nested house entry has to survive the round
  // trip as well as the plain numbers.
  std::string first = UserData::user->Serialize();
  NewWorld();
  DataManager::Ins()->Init();
  EXPECT_EQ(UserData::user->Serialize(), first);
  Frames(4);
  EXPECT_EQ(DataManager::Ins()->saveCount, 0);  // sysupdate already set: no request
}

TEST_F(DataManagerTest, FlushWritesARequestThatHasNotReachedTheTimer) {
  DataManager* dm = DataManager::Ins();
  dm->Init();
  Frames(2);
  UserData::user->ticket = 9;
  LocalEvent::Send("syncdata");
  // The flush writes before it returns, with no frame run. If it left the request standing, the
  // timer would write again and the count would reach 3.
  DataManager::FlushIfRunning();
  EXPECT_EQ(Stored()["ticket"], 9);
  Frames(2);
  EXPECT_EQ(dm->saveCount, 2);  // the flush took the request
}

TEST_F(DataManagerTest, ADamagedSaveIsKeptAsideAndPlayStartsFromTheDefaults) {
  const std::string damaged = "{\"coin\":900,\"ordinarylv\":4";  // cut short
  ASSERT_TRUE(Prefs::SetString("basedata", damaged));
  LogCapture cap;
  DataManager* dm = DataManager::Ins();
  dm->Init();
  EXPECT_EQ(UserData::user->coin, 500);
  ASSERT_FALSE(dm->damagedKey.empty());
  // rfind limited to position 0 is a prefix test; what follows the prefix is left open.
  EXPECT_EQ(dm->damagedKey.rfind("basedata.damaged.", 0), 0u);
  EXPECT_EQ(Prefs::GetString(dm->damagedKey), damaged);
  EXPECT_TRUE(cap.HasError("could not be read"));
  EXPECT_TRUE(dm->TakeLoadProblem());
  EXPECT_FALSE(dm->TakeLoadProblem());  // told once
  Frames(2);
  EXPECT_EQ(Stored()["coin"], 500);  // the fresh record replaces it; the copy stays
  EXPECT_EQ(Prefs::GetString(dm->damagedKey), damaged);
}

TEST_F(DataManagerTest, OutOfRangeValuesAreLoggedAndReplaced) {
  // Three cases in one record: coin is bad by itself and falls back to 500, ticket is valid and
  // must survive, and homeId can be judged only against the homes 1 and 2 from the rules. With
  // sysupdate already true, the first-start language step asks for no save.
  ASSERT_TRUE(Prefs::SetString("basedata", "{\"coin\":-3,\"ticket\":5,\"sysupdate\":true,\"homeId\":7}"));
  auto rules = std::make_shared<test::FakeRules>();
  rules->homes = {1, 2};
  UserData::rules = rules;
  LogCapture cap;
  DataManager* dm = DataManager::Ins();
  dm->Init();
  EXPECT_EQ(UserData::user->coin, 500);
  EXPECT_EQ(UserData::user->ticket, 5);
  EXPECT_TRUE(cap.HasError("coin"));
  EXPECT_FALSE(dm->TakeLoadProblem());
  EXPECT_EQ(UserData::user->homeId, 7);  // the tables are not loaded yet
  dm->ApplyTableRules();
  EXPECT_EQ(UserData::user->homeId, 1);
  Frames(2);
  // The test sends no "syncdata" here, so the corrections must have asked for this write
  // themselves.
  EXPECT_EQ(Stored()["homeId"], 1);
}

TEST_F(DataManagerTest, AStoreThatCannotBeReadIsNeverOverwritten) {
  // The data folder's preferences file is a folder: nothing can be read or written.
  fs::create_directories(dir / "prefs.sqlite3");
  // Closing makes the next access open the path again, where it now meets a folder instead of a
  // database.
  Prefs::Close();
  LogCapture cap;
  DataManager* dm = DataManager::Ins();
  dm->Init();
  EXPECT_TRUE(dm->TakeLoadProblem());
  EXPECT_TRUE(cap.HasError("cannot be read"));
  Frames(2);
  EXPECT_EQ(dm->saveCount, 0);
  // Many saves later the skip has been told once, not at every save.
  for (int i = 0; i < 5; ++i) {
    LocalEvent::Send("syncdata");
    // Three frames are about 0.05 s, longer than one period, so each of the five requests reaches
    // the timer and is skipped on its own.
    Frames(3);
  }
  EXPECT_EQ(dm->saveCount, 0);
  EXPECT_EQ(std::count_if(cap.errors.begin(), cap.errors.end(),
                          [](const std::string& e) { return e.find("save skipped") != std::string::npos; }),
            1);
}

TEST_F(DataManagerTest, DeleteDataRemovesTheStoredCopyOnly) {
  DataManager* dm = DataManager::Ins();
  dm->Init();
  Frames(2);
  // This value is never saved, so finding 7 afterwards shows that the record in memory was neither
  // reset nor reloaded.
  UserData::user->coin = 7;
  dm->DeleteData();
  EXPECT_FALSE(Prefs::HasKey("basedata"));
  EXPECT_EQ(UserData::user->coin, 7);
}

}  // namespace
}  // namespace unpark

// Start-up with the real loads: the shipped assets, and copies with one file damaged.
#include <chrono>
#include <fstream>
#include <thread>

#include "BuildInfo.h"
#include "engine/Log.h"
#include "progress/record/UserData.h"
#include "tables/CsvManager.h"
#include "tables/MapConfig.h"
#include "tests/progress/login_fixture.h"

namespace unpark {
namespace {

namespace fs = std::filesystem;

// Remembers the shipped assets root, because tests here may point Paths at a damaged copy inside
// the data folder.
class LoginRealLoadsTest : public test::LoginTest {
 protected:
  void SetUp() override {
    LoginTest::SetUp();
    savedRoot = Paths::AssetsRoot();
  }
  // The root goes back and the templates are dropped before the base class deletes the data
  // folder, so nothing later reads from or keeps templates of the copy.
  void TearDown() override {
    Paths::SetAssetsRoot(savedRoot);
    UITemplates::Clear();
    LoginTest::TearDown();
  }
  // Runs until the game opens or start-up stops, at most `limit` frames. Headless frames take
  // microseconds, so each one also leaves the worker of the tables and maps a moment to run.
  void RunStartUp(int limit = 300) {
    Start();
    Step();
    // Counting starts at 1 because one step has already run: with a limit of 300 that is 1 + 299
    // frames.
    for (int i = 1; i < limit && !gameOpens && Login::LastRun().failure.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      Step();
    }
  }
  // Unlike RunStartUp, this runs all n frames whatever start-up does, so a test can see that
  // nothing happens afterwards.
  void StepGently(int n) {
    for (int i = 0; i < n; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      Step();
    }
  }
  std::string savedRoot;
};

TEST_F(LoginRealLoadsTest, AFreshDataFolderReachesTheGameWithANewRecord) {
  LogCapture cap;
  RunStartUp();
  EXPECT_EQ(gameOpens, 1);
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(cap.errors.empty()) << cap.errors.front();
  EXPECT_NEAR(Elapsed(), 1.0, 0.05);  // the shipped loads finish well inside the bar
  ASSERT_TRUE(UserData::user);
  EXPECT_EQ(UserData::user->coin, 500);
  EXPECT_TRUE(UserData::user->sysupdate);
  EXPECT_FALSE(MapConfig::Ins().FindAllMapTiles(EmLvType::ORDINARY).empty());
  EXPECT_FALSE(CsvManager::Ins().csvDatas.empty());
  EXPECT_TRUE(I18NManager::Ins()->IsLoaded());
  EXPECT_TRUE(UITemplates::IsCached("prefabs/gameui"));
  const StartupTimings& t = Login::LastRun();
  EXPECT_EQ(t.loadsMs.size(), 6u);
  EXPECT_GE(t.allLoadsMs, 0);
  EXPECT_TRUE(t.opened);
  // A few more frames leave time for the new record to be stored under its key.
  for (int i = 0; i < 4; ++i) Step();
  EXPECT_TRUE(Prefs::HasKey("basedata"));
}

TEST_F(LoginRealLoadsTest, TheChosenLanguageIsKeptInTheRecord) {
  RunStartUp();
  ASSERT_EQ(gameOpens, 1);
  I18NManager::Ins()->SetLanguage("Deutsch");
  EXPECT_EQ(UserData::user->language, "Deutsch");
  UserData::user->language = "Italiano";
  EXPECT_EQ(I18NManager::Ins()->GetLanguage(), "Deutsch");  // read when choosing, not on every call
}

struct DamageCase {
  const char* file;     // under the assets root
  const char* content;  // what it is replaced by
  const char* named;    // what the screen and the log must name
};

// Each case swaps one file in a fresh copy of the assets and expects start-up to stop with that
// file named on screen, in the run's failure and in the log. In the skin table "one" stands on the
// third line where a number belongs, hence "skin.csv:3".
TEST_F(LoginRealLoadsTest, ADamagedPackagedFileStopsStartUpNamingIt) {
  const DamageCase cases[] = {
      {"config/skin.csv", "skin\nid,mode,count,quality\n1014,one,0,0\n", "skin.csv:3"},
      {"config/mapJson.json", "{\"0_0\": {\"width\": ", "mapJson"},
      {"config/language.csv", "key,English\n\"open,x\n", "config/language"},
      {"prefabs/extra.json", "{\"name\": \"x\", \"rect\": {\"size\": [1]}}", "extra.json"},
      {"model/car/broken.json", "{\"children\": [{\"mesh\": {\"shape\": \"blob\"}}]}", "broken.json"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.file);
    NewWorld();
    Scenes::Register(Login::kScene, &Login::BuildScene);
    Scenes::Register(Login::kGameScene, [this](Scene&) { ++gameOpens; });
    UITemplates::Clear();
    // Tables read by an earlier case are dropped, so they can't stand in for the damaged ones.
    CsvManager::Ins().csvDatas.clear();
    gameOpens = 0;
    frames = 0;
    fs::path root = dir / "assets";
    // Removes the previous case's damage. The recursive copy below also has no overwrite option,
    // so it would fail on files already there.
    fs::remove_all(root);
    fs::copy(savedRoot, root, fs::copy_options::recursive);
    fs::create_directories((root / c.file).parent_path());
    std::ofstream(root / c.file, std::ios::trunc) << c.content;
    Paths::SetAssetsRoot(root.string());

    LogCapture cap;
    RunStartUp();
    StepGently(90);  // past the bar's end
    EXPECT_EQ(gameOpens, 0);
    EXPECT_NE(NumText().find(c.named), std::string::npos) << NumText();
    EXPECT_NE(Login::LastRun().failure.find(c.named), std::string::npos) << Login::LastRun().failure;
    EXPECT_TRUE(cap.HasError(c.named));
    EXPECT_LT(BarFill(), 1.0f);
    Paths::SetAssetsRoot(savedRoot);
  }
}

// Wraps the default loads to note when each is asked for and when it reports. Both must be asked
// for before either is done, and the tables must report before the maps.
TEST_F(LoginRealLoadsTest, TablesAndMapsTravelThroughAWorkerAndLoadInOrder) {
  std::vector<std::string> order;
  StartupLoads::Set("tables", [&](StartupDone d, StartupFail f) {
    order.push_back("tables asked");
    // `d` is captured by copy because the load reports after this wrapper has returned; `order`
    // belongs to the test and outlives the load.
    StartupLoads::Default("tables")(
        [&, d] {
          order.push_back("tables done");
          d();
        },
        f);
  });
  StartupLoads::Set("maps", [&](StartupDone d, StartupFail f) {
    order.push_back("maps asked");
    StartupLoads::Default("maps")(
        [&, d] {
          order.push_back("maps done");
          d();
        },
        f);
  });
  Start();
  Step();
  // After one frame both loads are under way and neither has reported, so the work was not done
  // inside the call.
  ASSERT_EQ(order, (std::vector<std::string>{"tables asked", "maps asked"}));
  for (int i = 0; i < 200 && order.size() < 4; ++i) StepGently(1);
  EXPECT_EQ(order, (std::vector<std::string>{"tables asked", "maps asked", "tables done", "maps done"}));
}

}  // namespace
}  // namespace unpark

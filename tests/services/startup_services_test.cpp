// The whole start-up with its services, twice in one data folder: a first start and a second.
#include <chrono>
#include <thread>

#include "engine/Scene.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "framework/I18NManager.h"
#include "progress/record/DataManager.h"
#include "progress/startup/Login.h"
#include "progress/startup/StartupLoads.h"
#include "progress/record/UserData.h"
#include "services/StartupServices.h"
#include "tests/services/services_fixture.h"

namespace unpark {
namespace {

class StartupServicesTest : public test::ServicesTest {
 protected:
  void TearDown() override {
    UIBehaviourRegistry::Unregister(Login::kTypeName);
    I18NManager::SetRecordHooks({});
    DataManager::s_sysToGameLanguage = nullptr;
    ServicesTest::TearDown();
  }
  // One launch: a fresh world, the start-up scene, frames until the game opens and the record is
  // written.
  bool Launch() {
    NewWorld();
    Prefs::Close();
    int novices = 0;
    StartupServices::Install([&novices] { ++novices; });
    bool opened = false;
    Scenes::Register(Login::kScene, &Login::BuildScene);
    Scenes::Register(Login::kGameScene, [&](Scene&) { opened = true; });
    Scenes::Load(Login::kScene);
    for (int i = 0; i < 400 && !opened; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      Frames(1);
    }
    Frames(3);
    EXPECT_EQ(novices, 1);
    return opened;
  }
};

TEST_F(StartupServicesTest, AFirstStartReportsItsLoadTimeAndASecondStartDoesNot) {
  ASSERT_TRUE(Launch());
  EXPECT_EQ(UserData::user->coin, 500);
  int64_t first = UserData::user->onelongtime;
  EXPECT_GT(first, 0);
  std::vector<std::string> names = EventNames();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "start_loading");
  EXPECT_EQ(names[1].rfind("onelogintime", 0), 0u);

  ASSERT_TRUE(Launch());
  EXPECT_EQ(UserData::user->onelongtime, first);  // read back from the save
  names = EventNames();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[2], "start_loading");
}

}  // namespace
}  // namespace unpark

/*
 * Builds the start-up scene over an empty data folder and puts a counter in place of the game
 * scene, so opening the game only raises gameOpens. A test calls HoldAllLoads before Start, then
 * finishes or fails the loads through `pending`. Time is counted in frames run through Step.
 */
#pragma once
// A start-up scene in a fresh data folder, with loads the test finishes (or fails) by hand.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/UITemplates.h"
#include "engine/ui/Widgets.h"
#include "framework/I18NManager.h"
#include "progress/record/DataManager.h"
#include "progress/startup/Login.h"
#include "progress/startup/StartupLoads.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {

class LoginTest : public WorldTest {
 protected:
  struct Pending {
    StartupDone done;
    StartupFail fail;
  };

  void SetUp() override {
    WorldTest::SetUp();
    // The process id and test name keep test processes that run side by side out of each other's
    // folders.
    dir = std::filesystem::temp_directory_path() /
          ("unpark_login_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Paths::SetDataDir(dir.string()));
    UITemplates::Clear();
    Scenes::Register(Login::kScene, &Login::BuildScene);
    Scenes::Register(Login::kGameScene, [this](Scene&) { ++gameOpens; });
  }
  void TearDown() override {
    WorldTest::TearDown();
    UIBehaviourRegistry::Unregister(Login::kTypeName);
    I18NManager::SetRecordHooks({});
    DataManager::s_sysToGameLanguage = nullptr;
    // Prefs lives in the data folder, so it is closed before the folder is deleted.
    Prefs::Close();
    std::filesystem::remove_all(dir);
  }

  // Every load waits for the test.
  void HoldAllLoads() {
    // An entry appears in `pending` only once start-up asks for that load, so tests run a Step
    // after Start before using it.
    for (const std::string& name : StartupLoads::Names())
      StartupLoads::Set(name, [this, name](StartupDone d, StartupFail f) { pending[name] = {d, f}; });
  }
  void Start() { ASSERT_TRUE(Scenes::Load(Login::kScene)); }
  Login* login() const {
    Node* n = Scenes::FindActiveByName("login");
    return n ? n->GetComponent<Login>() : nullptr;
  }
  std::string NumText() const {
    Node* n = Scenes::FindActiveByName("num");
    auto* t = n ? n->GetComponent<UIText>() : nullptr;
    return t ? t->text : "";
  }
  // Gives -1 when there is no bar, which an empty bar at 0 can't be mistaken for.
  float BarFill() const {
    Node* n = Scenes::FindActiveByName("progressbar");
    auto* f = n ? n->GetComponent<UIFillImage>() : nullptr;
    return f ? f->amount : -1;
  }
  // Seconds of frame time run since Start.
  double Elapsed() const { return frames * static_cast<double>(backend.step); }
  // Only frames run here count towards Elapsed; calling Frames directly would leave the clock
  // behind.
  void Step() {
    Frames(1);
    ++frames;
  }

  std::filesystem::path dir;
  std::map<std::string, Pending> pending;
  int gameOpens = 0;
  int frames = 0;
};

}  // namespace unpark::test

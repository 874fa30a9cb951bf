#include "app/common/AppSetup.h"

#include "app/common/Wiring.h"

#include "board/GameModel.h"
#include "engine/InstanceLock.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "framework/Dispatcher.h"
#include "progress/record/DataManager.h"
#include "progress/startup/Login.h"

namespace unpark {
namespace {
struct GameSceneBuilderSlot {
  std::function<void(Scene&)> build;
};
std::function<void(Scene&)>& GameSceneBuilder() { return World::Current().Get<GameSceneBuilderSlot>().build; }
struct MapsFileSlot {
  std::string file;
};
}  // namespace

bool AppSetup::Init(const char* argv0, const std::optional<std::string>& dataDir, std::optional<long long> seed,
                    std::string* error) {
  std::string dir = dataDir ? *dataDir : Paths::DefaultDataDir();
  if (!Paths::SetDataDir(dir)) {
    if (error) *error = "cannot use the data folder " + dir;
    return false;
  }
  // Two games on one folder would overwrite each other's progress.
  if (!InstanceLock::Acquire(dir, error)) return false;
  Log::OpenFile(dir + "/unpark.log");
  Paths::SetAssetsRoot(Paths::FindAssetsRoot(argv0));
  if (seed) GameModel::Seed(static_cast<uint64_t>(*seed));
  return true;
}

void AppSetup::SetGameSceneBuilder(std::function<void(Scene&)> builder) { GameSceneBuilder() = std::move(builder); }

void AppSetup::StartDirect() {
  InstallWiring(WiringFor::DirectLevel);
  Log::Info("scene---direct");
}

void AppSetup::StartGame() {
  InstallWiring(WiringFor::Game);
  Scenes::Register(Login::kScene, &Login::BuildScene);
  Scenes::Register(Login::kGameScene, [](Scene& scene) {
    if (GameSceneBuilder()) GameSceneBuilder()(scene);
  });
  Scenes::Load(Login::kScene);
  Log::Info("scene---login");
}

void AppSetup::SetMapsFile(const std::string& file) { World::Current().Get<MapsFileSlot>().file = file; }
const std::string& AppSetup::MapsFile() { return World::Current().Get<MapsFileSlot>().file; }

std::optional<std::string> AppSetup::StartupStopped() {
  const std::string& failure = Login::LastRun().failure;
  if (failure.empty()) return std::nullopt;
  return "start-up stopped: " + failure;
}

void AppSetup::Shutdown() {
  // A save requested in the last timer period would otherwise be lost on a normal exit.
  DataManager::FlushIfRunning();
  Dispatcher::Shutdown();
  // The managers' nodes (and their timers) go now, while the log is still open; left to the end of
  // the World they would go after it.
  Scenes::ResetAll();
  Log::CloseFile();
}

void AppSetup::DisplayLost() {
  Log::Info("unpark: the display went away; progress saved, stopping");
  DataManager::FlushIfRunning();
  Dispatcher::Shutdown();
  Log::CloseFile();
}

}  // namespace unpark

#include "app/common/AppSetup.h"

#include "board/GameModel.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "framework/Dispatcher.h"
#include "framework/Framework.h"
#include "progress/DataManager.h"

namespace unpark {

bool AppSetup::Init(const char* argv0, const std::optional<std::string>& dataDir, std::optional<long long> seed,
                    std::string* error) {
  std::string dir = dataDir ? *dataDir : Paths::DefaultDataDir();
  if (!Paths::SetDataDir(dir)) {
    if (error) *error = "cannot use the data folder " + dir;
    return false;
  }
  Log::OpenFile(dir + "/unpark.log");
  Paths::SetAssetsRoot(Paths::FindAssetsRoot(argv0));
  if (seed) GameModel::Seed(static_cast<uint64_t>(*seed));
  Framework::Install();
  return true;
}

void AppSetup::StartGame() {
  Scenes::Register("game", [](Scene&) {});
  Scenes::Load("game");
  Log::Info("scene---game");
}

void AppSetup::Shutdown() {
  // A save requested in the last timer period would otherwise be lost on a normal exit.
  DataManager::FlushIfRunning();
  Dispatcher::Shutdown();
  Log::CloseFile();
}

}  // namespace unpark

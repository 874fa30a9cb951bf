// The loads start-up runs until their owners plug in their own: the language table, the tables
// and maps handed to the main thread through a worker, and preloads of what is packaged.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/model/ModelCache.h"
#include "engine/ui/UITemplates.h"
#include "framework/Dispatcher.h"
#include "framework/I18NManager.h"
#include "framework/UIBase.h"
#include "progress/startup/StartupLoads.h"
#include "tables/CsvManager.h"
#include "tables/MapConfig.h"
#include "engine/World.h"

namespace unpark {
namespace {

namespace fs = std::filesystem;

// Jobs asked for in the same turn of the main thread travel together: one worker starts a thread
// that only queues them back, and they run on the main thread in the order asked for.
struct HandOffBatch {
  std::vector<std::function<void()>> jobs;
  bool consumed = false;
};

struct PendingHandOff {
  std::weak_ptr<HandOffBatch> batch;
};

std::weak_ptr<HandOffBatch>& PendingBatch() {  // main thread only
  return World::Current().Get<PendingHandOff>().batch;
}

void HandToMainThroughWorker(std::function<void()> job) {
  if (auto open = PendingBatch().lock(); open && !open->consumed) {
    open->jobs.push_back(std::move(job));
    return;
  }
  auto batch = std::make_shared<HandOffBatch>();
  batch->jobs.push_back(std::move(job));
  PendingBatch() = batch;
  Dispatcher::RunOnWorker([batch]() {
    std::thread queuer([batch, home = Dispatcher::Home()]() {
      Dispatcher::QueueOn(home, [batch]() {
        batch->consumed = true;
        for (auto& j : batch->jobs) j();
      });
    });
    queuer.join();
  });
}

void LoadLanguage(StartupDone done, StartupFail fail) {
  I18NManager* i18n = I18NManager::Ins();
  // The manager reports a bad table only in its failure text, so watch it until one side comes.
  auto finished = std::make_shared<bool>(false);
  std::string before = i18n->LoadFailure();
  i18n->InitLanguage("config/language", [finished, done]() {
    if (*finished) return;
    *finished = true;
    done();
  });
  UIBase::AddTime(
      [finished, before, fail]() {
        I18NManager* m = I18NManager::Existing();
        if (!*finished && m && m->LoadFailure() != before) {
          *finished = true;
          fail(m->LoadFailure());
        }
        if (*finished && m) UIBase::DelTime(m, "StartupLoads_language");
      },
      0, i18n, "StartupLoads_language");
}

void LoadTables(StartupDone done, StartupFail fail) {
  HandToMainThroughWorker([done, fail]() {
    CsvManager::Ins().LoadAll(done, [fail](const LoadError& e) { fail(e.ToString()); });
  });
}

void LoadMaps(StartupDone done, StartupFail fail) {
  HandToMainThroughWorker([done, fail]() {
    MapConfig::Ins().Load(done, [fail](const LoadError& e) { fail(e.ToString()); });
  });
}

// Asset names ("prefabs/gameui") of every .json file under the assets folder `top`, sorted.
std::vector<std::string> JsonAssetsUnder(const std::string& top) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::path dir = fs::path(Paths::AssetsRoot()) / top;
  if (!fs::is_directory(dir, ec)) return names;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    fs::path rel = fs::relative(it->path(), dir, ec);
    rel.replace_extension();
    names.push_back(top + "/" + rel.generic_string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The loader's own words for why a file does not parse, for the screen.
template <typename Parser>
std::string WhyNotParsed(const std::string& assetName, Parser parse) {
  std::string file;
  auto text = AssetPath::ReadText(assetName, &file);
  if (!text) return assetName + ": cannot be read";
  std::string error;
  parse(*text, file, &error);
  return error.empty() ? assetName + ": cannot be loaded" : error;
}

void PreloadTemplates(StartupDone done, StartupFail fail) {
  for (const std::string& name : JsonAssetsUnder("prefabs")) {
    if (UITemplates::Load(name)) continue;
    return fail(WhyNotParsed(name, [](const std::string& t, const std::string& f, std::string* e) {
      UITemplates::Parse(t, f, e);
    }));
  }
  done();
}

void PreloadModels(StartupDone done, StartupFail fail) {
  for (const std::string& name : JsonAssetsUnder("model")) {
    if (ModelCache::Load(name)) continue;
    return fail(WhyNotParsed(name, [](const std::string& t, const std::string& f, std::string* e) {
      ModelCache::Parse(t, f, e);
    }));
  }
  done();
}

// Sounds are optional: an effect that is not packaged plays nothing.
void FindSounds(StartupDone done, StartupFail) {
  static const std::vector<std::string> kExtensions = {".mp3", ".ogg", ".wav"};
  int found = 0;
  for (const std::string& name : StartupLoads::SoundNames())
    if (AssetPath::Resolve("audio/" + name, kExtensions)) ++found;
  Log::Info("StartupLoads---sounds: " + std::to_string(found) + " of " +
            std::to_string(StartupLoads::SoundNames().size()) + " effects packaged");
  done();
}

}  // namespace

StartupLoad StartupLoadsDefault(const std::string& name) {
  if (name == "language") return LoadLanguage;
  if (name == "tables") return LoadTables;
  if (name == "maps") return LoadMaps;
  if (name == "templates") return PreloadTemplates;
  if (name == "models") return PreloadModels;
  if (name == "sounds") return FindSounds;
  return {};
}

}  // namespace unpark

// The checks that every model, effect, sound, template and sprite the code names is packaged. A
// tree without a model/ folder holds only tables (a test fixture) and is not checked for these.
#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/tool/media_decode.h"
#include "board/Game.h"
#include "engine/AssetPath.h"
#include "engine/AudioAssets.h"
#include "engine/Log.h"
#include "engine/model/ModelCache.h"
#include "engine/ui/UITemplates.h"
#include "framework/BypassAudioManager.h"
#include "framework/LanguageTable.h"
#include "framework/ui/AtlasSprites.h"
#include "tools/ValidationRegistry.h"
#include "traffic/BoosterRules.h"
#include "traffic/Scenery.h"

namespace unpark {
namespace {

namespace fs = std::filesystem;

std::string Relative(const ValidationContext& ctx, const std::string& path) {
  std::error_code ec;
  fs::path rel = fs::relative(path, ctx.assetsRoot, ec);
  return ec || rel.empty() ? path : rel.generic_string();
}

bool FullTree(const ValidationContext& ctx) { return fs::is_directory(fs::path(ctx.assetsRoot) / "model"); }

// Effects the level and the window manager spawn by literal name.
std::vector<std::string> EffectNames() {
  std::vector<std::string> names = {"eff/somke/somke", "eff/hit/hit", "eff/weather/suipian", "eff/coin/coin",
                                    "eff/win/wineff"};
  for (int i = 1; i <= 24; ++i) names.push_back("eff/facetest/face_" + std::to_string(i));
  return names;
}

// UI templates the code opens by literal name.
const std::vector<std::string>& TemplateNames() {
  static const std::vector<std::string> names = {
      "prefabs/upicon",   "prefabs/bubble",    "prefabs/popwin",     "prefabs/movewin",  "prefabs/nullimage",
      "prefabs/hinttxt",  "prefabs/hintui",    "prefabs/gameui",     "prefabs/settingui", "prefabs/languageui",
      "prefabs/iconbarui", "prefabs/sockbarui", "prefabs/ticketbarui",
      // The start-up scene, and the pop-ups every level's end opens: without one the game waits
      // for it for good.
      "prefabs/login", "prefabs/resultui", "prefabs/rewardui", "prefabs/bigcarlvui", "prefabs/bosslvui"};
  return names;
}

// A model or effect file that is missing or does not read as a model.
void CheckModel(const std::string& name, const std::string& why, Problems& out) {
  if (!AssetPath::ResolveText(name)) {
    out.push_back(name + ": missing (" + why + ")");
    return;
  }
  LogCapture quiet;  // the loader's own error line is folded into the problem
  if (!ModelCache::Load(name)) {
    std::string detail = quiet.errors.empty() ? "does not read as a model" : quiet.errors.back();
    out.push_back(name + ": " + detail);
  }
}

ValidationRegistry::Registrar models("asset-models", [](const ValidationContext& ctx, Problems& out) {
  if (!FullTree(ctx)) return;
  for (const auto& [key, path] : Game::ModelTable(GameRecord{})) CheckModel(path, "model key " + key, out);
});

ValidationRegistry::Registrar effects("asset-effects", [](const ValidationContext& ctx, Problems& out) {
  if (!FullTree(ctx)) return;
  for (const std::string& e : EffectNames()) CheckModel(e, "an effect the game spawns", out);
});

// The gift box and its boosters, and every scenery skin's town with its extra effects.
ValidationRegistry::Registrar boosters("asset-boosters", [](const ValidationContext& ctx, Problems& out) {
  if (!FullTree(ctx)) return;
  for (const std::string& n : BoosterRules::AssetNames()) CheckModel(n, "a gift-box booster", out);
});

ValidationRegistry::Registrar scenery("asset-scenery", [](const ValidationContext& ctx, Problems& out) {
  if (!FullTree(ctx)) return;
  std::set<std::string> seen;
  for (int mode = 1; mode <= 4; ++mode)
    for (const auto& skin : ctx.tables.FindModeSkinAll(2, mode)) {
      const std::string why = "scenery skin " + std::to_string(skin->id);
      for (const auto& [type, path] : Scenery::PartPaths(skin->id))
        if (seen.insert(path).second) CheckModel(path, why, out);
      for (const std::string& e : Scenery::ExtraEffects(skin->id))
        if (seen.insert(e).second) CheckModel(e, why, out);
    }
});

ValidationRegistry::Registrar sounds("asset-sounds", [](const ValidationContext& ctx, Problems& out) {
  if (!FullTree(ctx)) return;
  std::vector<std::string> names = BypassAudioManager::EffectNames();
  names.push_back("homebgm");
  for (const std::string& n : names) {
    auto path = AudioAssets::Resolve("audio/" + n);
    if (!path) {
      out.push_back("audio/" + n + ": missing (a sound the game plays)");
    } else if (auto why = SoundProblem(*path)) {
      out.push_back(Relative(ctx, *path) + ": " + *why);
    }
  }
});

// Every picture the game may draw: the atlases and any loose sprite.
ValidationRegistry::Registrar pictures("asset-pictures", [](const ValidationContext& ctx, Problems& out) {
  if (!FullTree(ctx)) return;
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(ctx.assetsRoot, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".png") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files)
    if (auto why = PngProblem(f.string())) out.push_back(Relative(ctx, f.string()) + ": " + *why);
});

ValidationRegistry::Registrar templates("asset-templates", [](const ValidationContext& ctx, Problems& out) {
  if (!FullTree(ctx)) return;
  for (const std::string& t : TemplateNames())
    if (!AssetPath::ResolveText(t)) out.push_back(t + ": missing (a template the game opens)");
});

// Start-up parses every template and stops on the first that does not read; validate says which.
ValidationRegistry::Registrar templateTexts("asset-template-texts", [](const ValidationContext& ctx, Problems& out) {
  if (!FullTree(ctx)) return;
  fs::path prefabs = fs::path(ctx.assetsRoot) / "prefabs";
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(prefabs, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    const std::string name = "prefabs/" + fs::relative(f, prefabs, ec).generic_string();
    auto text = AssetPath::ReadFile(f.string());
    std::string error;
    if (!text) {
      out.push_back(name + ": cannot be read");
    } else if (LogCapture quiet; !UITemplates::Parse(*text, name, &error)) {
      out.push_back(error.empty() ? name + ": does not read as a template" : error);
    }
  }
});

// The language table, as the localisation reads it at start-up.
ValidationRegistry::Registrar language("asset-language", [](const ValidationContext& ctx, Problems& out) {
  if (!FullTree(ctx)) return;
  std::string path;
  auto text = AssetPath::ReadText("config/language", &path);
  if (!text) {
    out.push_back("config/language: missing (the language table)");
    return;
  }
  std::string error;
  if (!LanguageTable::Parse(*text, &error)) out.push_back("config/language: " + error);
});

// Every "sprite" member of a template, at any depth.
void CollectSprites(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "sprite" && it->is_string() && !it->get<std::string>().empty()) out.insert(it->get<std::string>());
      CollectSprites(*it, out);
    }
  } else if (j.is_array()) {
    for (const auto& v : j) CollectSprites(v, out);
  }
}

ValidationRegistry::Registrar sprites("asset-sprites", [](const ValidationContext& ctx, Problems& out) {
  if (!FullTree(ctx)) return;
  // name → where it is named
  std::map<std::string, std::string> named;
  fs::path prefabs = fs::path(ctx.assetsRoot) / "prefabs";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(prefabs, ec)) {
    if (entry.path().extension() != ".json") continue;
    std::string file = "prefabs/" + entry.path().filename().string();
    auto text = AssetPath::ReadFile(entry.path().string());
    if (!text) continue;
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) continue;  // the template checks report unreadable templates
    std::set<std::string> found;
    CollectSprites(doc, found);
    for (const std::string& s : found) named.emplace(s, file);
  }
  if (auto list = AssetPath::ReadText("prefabs/SPRITES.txt")) {
    std::istringstream in(*list);
    std::string line;
    while (std::getline(in, line)) {
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
      // A line with a placeholder ("gameres/skin/<skin id>") names a family, not one sprite.
      if (!line.empty() && line[0] != '#' && line.find('<') == std::string::npos)
        named.emplace(line, "prefabs/SPRITES.txt");
    }
  }
  AtlasSprites atlas;
  for (const auto& [name, where] : named) {
    SpriteFrame frame;
    if (AssetPath::Resolve(name, {".png"}) || atlas.Find(name, &frame)) continue;
    out.push_back(name + ": missing (a sprite named by " + where + ")");
  }
});

}  // namespace
}  // namespace unpark

#include "tools/ValidationRegistry.h"

#include <set>

#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "tables/MapChecks.h"
#include "tools/ParallelJobs.h"

namespace unpark {
namespace {
std::vector<ValidationCheck>& Checks() {
  static std::vector<ValidationCheck> all;
  return all;
}
}  // namespace

void ValidationRegistry::Add(ValidationCheck check) { Checks().push_back(std::move(check)); }
const std::vector<ValidationCheck>& ValidationRegistry::All() { return Checks(); }

std::vector<size_t> ValidationContext::LargestLevelsFirst() const {
  std::vector<size_t> pieces;
  for (const auto& [name, map] : Levels()) pieces.push_back(map->tiles.size());
  return LargestFirst(pieces);
}

std::unique_ptr<ValidationContext> ValidationContext::Load(const std::string& root) {
  Paths::SetAssetsRoot(root);
  auto ctx = std::make_unique<ValidationContext>();
  ctx->assetsRoot = root;
  for (const auto& entry : ctx->tables.Tables()) {
    std::string path;
    auto text = AssetPath::ReadText(entry.path, &path);
    ctx->tableTexts.emplace_back();
    if (!text) {
      ctx->tableFiles.emplace_back();
      ctx->tableErrors.push_back({entry.path, 0, 0, "", "table not found"});
      continue;
    }
    std::string file = AssetDisplayName(TextAsset{entry.path, path, ""});
    ctx->tableFiles.push_back(file);
    if (auto err = CsvText::Parse(*text, file, ctx->tableTexts.back())) {
      ctx->tableErrors.push_back(*err);
      continue;
    }
    // A column the record reads but the header lacks is read as null on every row: for shipped
    // data that is a mistake, so it is collected here as a problem.
    LogCapture capture;
    if (auto err = entry.load(ctx->tables, *text, file)) ctx->tableErrors.push_back(*err);
    std::set<std::string> missing;
    const std::string suffix = " is null";
    for (const std::string& line : capture.infos)
      if (line.size() > suffix.size() && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
        missing.insert(line.substr(0, line.size() - suffix.size()));
    // A cell is also absent when its row is short; the table-rows check names those rows.
    const CsvFile& csv = ctx->tableTexts.back();
    for (const std::string& m : missing)
      if (csv.ColumnIndex(m) < 0)
        ctx->missingColumns.push_back(file + ": column \"" + m + "\" is missing from the header");
  }
  std::string mapPath;
  auto mapText = AssetPath::ReadText(MapConfig::kAssetName, &mapPath);
  if (!mapText) {
    ctx->mapFile = "config/mapJson";
    ctx->mapError = LoadError{ctx->mapFile, 0, 0, "", "level-map file not found"};
  } else {
    ctx->mapFile = AssetDisplayName(TextAsset{MapConfig::kAssetName, mapPath, ""});
    MapStore store;
    if (auto err = MapConfig::Parse(*mapText, ctx->mapFile, store, MapConfig::MapRules::FormatOnly)) {
      ctx->mapError = *err;
    } else {
      ctx->maps = std::move(store);
      // Checked once here: map-pieces reports what fails, and the checks that play levels get only
      // the maps that can be built (building the others would crash them).
      for (const auto& [name, map] : *ctx->maps) {
        std::vector<std::string> problems = MapChecks::Buildable(name, map);
        if (problems.empty()) ctx->levels.emplace_back(name, &map);
        for (std::string& p : problems) ctx->unbuildable.push_back(std::move(p));
      }
    }
  }
  return ctx;
}

}  // namespace unpark

#include "tools/ValidationRegistry.h"

#include "engine/AssetPath.h"
#include "engine/Paths.h"

namespace unpark {
namespace {
std::vector<ValidationCheck>& Checks() {
  static std::vector<ValidationCheck> all;
  return all;
}
}  // namespace

void ValidationRegistry::Add(ValidationCheck check) { Checks().push_back(std::move(check)); }
const std::vector<ValidationCheck>& ValidationRegistry::All() { return Checks(); }

std::unique_ptr<ValidationContext> ValidationContext::Load(const std::string& root) {
  Paths::SetAssetsRoot(root);
  auto ctx = std::make_unique<ValidationContext>();
  ctx->assetsRoot = root;
  for (const auto& spec : ctx->tables.Tables()) {
    std::string path;
    auto text = AssetPath::ReadText(spec.path, &path);
    ctx->tableTexts.emplace_back();
    if (!text) {
      ctx->tableFiles.emplace_back();
      ctx->tableErrors.push_back({spec.path, 0, 0, "", "table not found"});
      continue;
    }
    std::string file = AssetDisplayName(TextAsset{spec.path, path, ""});
    ctx->tableFiles.push_back(file);
    if (auto err = CsvText::Parse(*text, file, ctx->tableTexts.back())) {
      ctx->tableErrors.push_back(*err);
      continue;
    }
    if (auto err = spec.load(ctx->tables, *text, file)) ctx->tableErrors.push_back(*err);
  }
  std::string mapPath;
  auto mapText = AssetPath::ReadText(MapConfig::kAssetName, &mapPath);
  if (!mapText) {
    ctx->mapFile = "config/mapJson";
    ctx->mapError = LoadError{ctx->mapFile, 0, 0, "", "level-map file not found"};
  } else {
    ctx->mapFile = AssetDisplayName(TextAsset{MapConfig::kAssetName, mapPath, ""});
    MapStore store;
    if (auto err = MapConfig::Parse(*mapText, ctx->mapFile, store)) {
      ctx->mapError = *err;
    } else {
      ctx->maps = std::move(store);
    }
  }
  return ctx;
}

}  // namespace unpark

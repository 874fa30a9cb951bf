// Start-up's share of loading data: all thirteen tables, and a level-map file of 1,000 levels.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BuildInfo.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "tables/CsvManager.h"
#include "tables/MapConfig.h"

using namespace unpark;

namespace {

// The shipped tables when present, else the test fixtures.
std::string TablesRoot() {
  std::string assets = UNPARK_SOURCE_ASSETS;
  if (std::filesystem::exists(assets + "/config/skin.csv")) return assets;
  // The cut goes by length alone, so the source root must end in "/assets": "/x/assets" becomes
  // "/x/tests/tables/data/assets".
  return assets.substr(0, assets.size() - std::string("/assets").size()) + "/tests/tables/data/assets";
}

std::string ThousandLevels() {
  std::string s = "{";
  for (int lv = 0; lv < 1000; ++lv) {
    // Four leading digits with 250 numbers each keep all thousand keys distinct: lv 5 is "1_1" and
    // lv 999 is "3_249".
    std::string name = std::to_string(lv % 4) + "_" + std::to_string(lv / 4);
    s += (lv ? ",\n\"" : "\"") + name + "\": {\"key\": \"" + name +
         "\", \"width\": 6, \"height\": 8, \"bossToLv\": 0, \"limitTime\": 0, \"limitStep\": 30, "
         "\"starStep3\": 12, \"starStep2\": 6, \"starStep1\": 1, \"tiles\": {";
    for (int t = 0; t < 12; ++t) {
      // Cells stay inside the 6 × 8 lot (0 to 47): t = 5 gives type 3 on cell 20 at 90 degrees,
      // and the last, t = 11, stands on cell 44.
      s += (t ? ", \"" : "\"") + std::to_string(t) + "\": {\"t\": " + std::to_string(1 + t % 3) +
           ", \"i\": " + std::to_string(t * 4) + ", \"a\": " + std::to_string((t % 4) * 90) +
           ", \"c\": 1, \"rs\": {}}";
    }
    // The four closing braces end "rs", this piece, "tiles" and the level, in that order.
    s += ", \"12\": {\"t\": 15, \"i\": 47, \"a\": 0, \"c\": 0, \"rs\": {\"0\": 46, \"1\": 40}}}}";
  }
  return s + "}";
}

void BM_LoadAllTables(benchmark::State& state) {
  Log::SetInfoToStderr(false);
  std::string saved = Paths::AssetsRoot();
  Paths::SetAssetsRoot(TablesRoot());
  for (auto _ : state) {
    // A new manager each iteration, so no pass starts with the tables of the one before.
    CsvManager m;
    auto err = m.LoadFileNow();
    if (err) state.SkipWithError(err->ToString().c_str());
    benchmark::DoNotOptimize(m.csvDatas.size());
  }
  Paths::SetAssetsRoot(saved);
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

void BM_ParseThousandLevels(benchmark::State& state) {
  std::string text = ThousandLevels();
  for (auto _ : state) {
    MapStore store;
    auto err = MapConfig::Parse(text, "bench.json", store);
    if (err) state.SkipWithError(err->ToString().c_str());
    benchmark::DoNotOptimize(store.size());
  }
  // The text is built once before the loop, so its making is not timed; iterations times its size
  // gives the parse rate.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseThousandLevels)->Unit(benchmark::kMillisecond);

}  // namespace

// The checks of the tables and level maps.
#include <set>

#include "tools/ValidationRegistry.h"

namespace unpark {
namespace {

ValidationRegistry::Registrar parse("tables-read", [](const ValidationContext& ctx, Problems& out) {
  for (const LoadError& e : ctx.tableErrors) out.push_back(e.ToString());
});

// Every table keys its rows by the id column; a row whose key and id differ, a missing id column
// or a repeated key means a row silently stands for another.
ValidationRegistry::Registrar ids("table-ids", [](const ValidationContext& ctx, Problems& out) {
  for (size_t k = 0; k < ctx.tableTexts.size(); ++k) {
    const CsvFile& csv = ctx.tableTexts[k];
    const std::string& file = ctx.tableFiles[k];
    if (file.empty() || csv.header.empty()) continue;
    if (csv.header[0] != "id") {
      out.push_back(file + ":" + std::to_string(csv.headerLine) + ":1: the first column is \"" + csv.header[0] +
                    "\", expected \"id\"");
      continue;
    }
    for (const auto& [key, line] : csv.replacedRows)
      out.push_back(file + ":" + std::to_string(line) + ":1: id " + key + " repeats an earlier row");
    std::set<int32_t> ids;
    for (const auto& [key, row] : csv.rows) {
      auto id = CsvCell::ToInt(key);
      if (id && !ids.insert(*id).second)
        out.push_back(file + ":" + std::to_string(row.line) + ":1: id " + key + " repeats an earlier row's id");
    }
  }
});

// A short row loads its missing cells as defaults without a word; say where it ends.
ValidationRegistry::Registrar rowWidths("table-rows", [](const ValidationContext& ctx, Problems& out) {
  for (size_t k = 0; k < ctx.tableTexts.size(); ++k) {
    const CsvFile& csv = ctx.tableTexts[k];
    const std::string& file = ctx.tableFiles[k];
    if (file.empty()) continue;
    for (const auto& [key, row] : csv.rows) {
      if (row.cells.size() >= csv.header.size()) continue;
      const size_t col = row.cells.size();
      out.push_back(file + ":" + std::to_string(row.line) + ":" + std::to_string(col + 1) + ": the row ends after " +
                    std::to_string(col) + " of " + std::to_string(csv.header.size()) + " cells; column \"" +
                    csv.header[col] + "\" has no cell");
    }
  }
});

ValidationRegistry::Registrar columns("table-columns", [](const ValidationContext& ctx, Problems& out) {
  for (const std::string& m : ctx.missingColumns) out.push_back(m);
});

ValidationRegistry::Registrar maps("maps-read", [](const ValidationContext& ctx, Problems& out) {
  if (ctx.mapError) out.push_back(ctx.mapError->ToString());
});

ValidationRegistry::Registrar pieces("map-pieces", [](const ValidationContext& ctx, Problems& out) {
  for (const std::string& p : ctx.unbuildable) out.push_back(ctx.mapFile + ": member " + p);
});

// The first ordinary level starts the game; every boss, rescue and challenge level pays from its
// table's row id = level + 1.
ValidationRegistry::Registrar rows("map-rows", [](const ValidationContext& ctx, Problems& out) {
  if (!ctx.maps) return;
  if (!ctx.maps->Contains("0_0")) out.push_back(ctx.mapFile + ": no level 0_0, the first ordinary level");
  for (const auto& entry : *ctx.maps) {
    const std::string& name = entry.first;
    const MapTile& map = entry.second;
    int64_t id = int64_t{map.lv} + 1;
    auto missing = [&](const char* table) {
      out.push_back(ctx.mapFile + ": member " + name + ": no row with id " + std::to_string(id) + " in " + table);
    };
    switch (map.emlvt) {
      case EmLvType::BOSS:
        if (!ctx.tables.GetCsvLineData<TBossLv>(static_cast<int32_t>(id))) missing("config/bossLv");
        break;
      case EmLvType::BIGCAR:
        if (!ctx.tables.GetCsvLineData<TBigcarLv>(static_cast<int32_t>(id))) missing("config/bigcarLv");
        break;
      case EmLvType::DIFFICULTY:
        if (!ctx.tables.GetCsvLineData<TDifficultyLv>(static_cast<int32_t>(id))) missing("config/difficultyLv");
        break;
      default: break;
    }
  }
});

}  // namespace
}  // namespace unpark

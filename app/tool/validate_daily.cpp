// The checks of the daily screens' data: challenge rows that have no map, and the season dates.
#include "board/SeasonDates.h"
#include "engine/AssetPath.h"
#include "tools/ValidationRegistry.h"

namespace unpark {
namespace {

// The challenge list offers a row only when its level has a map, so a row without one is never
// seen by a player; say so rather than let it pass unnoticed.
ValidationRegistry::Registrar challengeMaps("challenge-maps", [](const ValidationContext& ctx, Problems& out) {
  if (!ctx.maps) return;
  for (const auto& [id, row] : *ctx.tables.GetCsvFileDatas<TDifficultyLv>()) {
    const std::string level = "1_" + std::to_string(int64_t{row->id} - 1);
    if (!ctx.maps->Contains(level))
      out.push_back(std::string(TDifficultyLv::kPath) + ": row " + std::to_string(row->id) + ": no level " + level +
                    " in " + ctx.mapFile + "; the challenge list leaves it out");
  }
});

ValidationRegistry::Registrar seasonDates("season-dates", [](const ValidationContext&, Problems& out) {
  std::string path = "config/season";
  auto text = AssetPath::ReadText("config/season", &path);
  std::string error = "cannot be read";
  if (!text || !SeasonDates::Parse(*text, "christmas", &error)) out.push_back(path + ": " + error);
});

}  // namespace
}  // namespace unpark

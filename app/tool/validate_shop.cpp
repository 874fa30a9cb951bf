// The shop's data: every prize the slot machine draws is one its reels can show, and every car,
// exhaust and pedestrian skin of the skin table has models of its own or colours in the palette.
#include <filesystem>

#include "board/SkinLooks.h"
#include "engine/Paths.h"
#include "progress/rules/SlotRules.h"
#include "tools/ValidationRegistry.h"

namespace unpark {
namespace {

ValidationRegistry::Registrar slot("slot-prizes", [](const ValidationContext& ctx, Problems& out) {
  for (std::string& p : rules::SlotTableProblems(ctx.tables)) out.push_back(std::move(p));
});

// The file that a skin with models of its own must ship (scenery is dressed elsewhere).
std::string OwnModel(int id) {
  const std::string s = std::to_string(id);
  switch (id / 1000) {
    case 1: return "model/car/" + s + "/2_2/car0.json";
    case 3: return "eff/trailing/weiqi" + s + ".json";
    case 4: return "model/role/" + s + "/model.json";
    default: return "";
  }
}

ValidationRegistry::Registrar looks("skin-looks", [](const ValidationContext& ctx, Problems& out) {
  if (std::string e = SkinLooks::LoadError(); !e.empty()) {
    out.push_back(e);
    return;
  }
  std::error_code ec;
  // A partial tree (a table or map fixture) ships no palette and no models: nothing to compare.
  if (!std::filesystem::exists(Paths::AssetsRoot() + "/" + SkinLooks::kPalette, ec)) return;
  for (const auto& [id, row] : *ctx.tables.GetCsvFileDatas<TSkin>()) {
    std::string own = OwnModel(id);
    if (own.empty() || SkinLooks::Recoloured(id)) continue;
    if (!std::filesystem::exists(Paths::AssetsRoot() + "/" + own, ec))
      out.push_back("config/skin: skin " + std::to_string(id) + " has neither " + own + " nor colours in " +
                    SkinLooks::kPalette);
  }
});

}  // namespace
}  // namespace unpark

// The slot machine's prize table: every prize it can draw must be one the reels can show.
#include "progress/rules/SlotRules.h"
#include "tools/ValidationRegistry.h"

namespace unpark {
namespace {

ValidationRegistry::Registrar slot("slot-prizes", [](const ValidationContext& ctx, Problems& out) {
  for (std::string& p : rules::SlotTableProblems(ctx.tables)) out.push_back(std::move(p));
});

}  // namespace
}  // namespace unpark

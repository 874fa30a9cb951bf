// unpark-tool validate [ASSETS_DIR]: runs every registered check over the packaged assets.
#include "app/tool/ToolCommand.h"
#include "app/tool/tables_json.h"
#include "engine/Paths.h"
#include "tools/ValidationRegistry.h"

namespace unpark {
namespace {

int RunValidate(const std::vector<std::string>& args) {
  if (args.size() > 1) return tooljson::Fail("usage: unpark-tool validate [ASSETS_DIR]");
  std::string root = args.empty() ? Paths::AssetsRoot() : args[0];
  auto ctx = ValidationContext::Load(root);
  Problems problems;
  for (const ValidationCheck& check : ValidationRegistry::All()) check.run(*ctx, problems);
  tooljson::Print(tooljson::Json{{"ok", problems.empty()}, {"problems", problems}});
  return problems.empty() ? 0 : 1;
}

ToolCommand validateCommand("validate", "validate [ASSETS_DIR] check every table and level map", RunValidate);

}  // namespace
}  // namespace unpark

// unpark-tool validate [ASSETS_DIR] [--jobs N] [--timings]: runs every registered check over the
// packaged assets. The level checks spread over N worker threads; the output does not depend on N.
#include <chrono>
#include <cstdio>

#include "app/tool/ToolCommand.h"
#include "app/tool/jobs_arg.h"
#include "app/tool/tables_json.h"
#include "engine/Paths.h"
#include "tools/ValidationRegistry.h"

namespace unpark {
namespace {

int RunValidate(const std::vector<std::string>& argv) {
  std::vector<std::string> args = argv;
  int jobs = 1;
  std::string error;
  if (!TakeJobsArg(&args, &jobs, &error)) return tooljson::Fail(error);
  // Each check's wall time on stderr, to see where a slow run goes.
  bool timings = false;
  std::erase_if(args, [&](const std::string& a) { return a == "--timings" && (timings = true); });
  if (args.size() > 1) return tooljson::Fail("usage: unpark-tool validate [ASSETS_DIR] [--jobs N] [--timings]");
  std::string root = args.empty() ? Paths::AssetsRoot() : args[0];
  JobsScope workers;
  auto t0 = std::chrono::steady_clock::now();
  auto ctx = ValidationContext::Load(root);
  ctx->jobs = jobs;
  auto lap = [&, last = t0](const std::string& what) mutable {
    auto now = std::chrono::steady_clock::now();
    if (timings) std::fprintf(stderr, "%-16s %7.3f s\n", what.c_str(), std::chrono::duration<double>(now - last).count());
    last = now;
  };
  lap("load");
  Problems problems;
  for (const ValidationCheck& check : ValidationRegistry::All()) {
    check.run(*ctx, problems);
    lap(check.name);
  }
  if (timings)
    std::fprintf(stderr, "%-16s %7.3f s (%d jobs)\n", "total",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), jobs);
  tooljson::Print(tooljson::Json{{"ok", problems.empty()}, {"problems", problems}});
  return problems.empty() ? 0 : 1;
}

ToolCommand validateCommand("validate", "validate [ASSETS_DIR] [--jobs N] [--timings] check every table and level map",
                            RunValidate);

}  // namespace
}  // namespace unpark

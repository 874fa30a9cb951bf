// `startup-report`: runs the game's start-up with no window and prints how long each part took.
#include <cstdio>
#include <string>
#include <vector>

#include "app/common/AppSetup.h"
#include "app/common/CommandLine.h"
#include "app/common/StartupReport.h"
#include "app/tool/ToolCommand.h"

namespace unpark {
namespace {

int Fail(const std::string& msg) {
  std::fprintf(stderr, "unpark-tool startup-report: %s\n", msg.c_str());
  return 1;
}

int RunStartupReport(const std::vector<std::string>& args) {
  CommandLine cl(args);
  auto dir = cl.Value("--data-dir");
  // Runs after --data-dir has been read, since that read is how CommandLine learns the option
  // exists.
  if (auto unknown = cl.Unknown()) return Fail("unknown argument " + *unknown);
  std::string err;
  // A failed Init returns at once, without the Shutdown below.
  if (!AppSetup::Init("unpark-tool", dir, std::nullopt, &err)) return Fail(err);
  auto json = StartupReport::Run(&err);
  // Shutdown comes before the result is checked, so a failed report shuts down as well; err and
  // the report text are held here and printed afterwards.
  AppSetup::Shutdown();
  if (!json) return Fail(err);
  std::printf("%s\n", json->c_str());
  return 0;
}

const ToolCommand kStartupReport("startup-report",
                                 "startup-report [--data-dir DIR]   run start-up headless and time its loads (ms)",
                                 RunStartupReport);

}  // namespace
}  // namespace unpark

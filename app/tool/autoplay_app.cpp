// `autoplay-app`: starts the game headless as a player would and lets it play its own levels.
#include <cstdio>
#include <string>
#include <vector>

#include "app/common/Autoplay.h"
#include "app/common/CommandLine.h"
#include "app/tool/ToolCommand.h"

namespace unpark {
namespace {

// Returns 2, the code for bad input. RunAutoplayApp also sends a run that ended with 2 through
// here, so both kinds of failure look alike to the caller.
int Fail(const std::string& msg) {
  std::fprintf(stderr, "unpark-tool autoplay-app: %s\n", msg.c_str());
  return 2;
}

int RunAutoplayApp(const std::vector<std::string>& args) {
  CommandLine cl(args);
  std::string err;
  AutoplayOptions o;
  auto levels = cl.Int("--levels", &err);
  o.dataDir = cl.Value("--data-dir");
  auto seed = cl.Int("--seed", &err);
  // Both number options share err, so this single check covers a malformed --levels and a
  // malformed --seed.
  if (!err.empty()) return Fail(err);
  if (auto unknown = cl.Unknown()) return Fail("unknown argument " + *unknown);
  if (!cl.Positional().empty()) return Fail("unexpected argument " + cl.Positional().front());
  if (levels && *levels < 1) return Fail("--levels: expected a count >= 1");
  o.levels = levels ? int(*levels) : 10;
  // Without --seed the option keeps whatever AutoplayOptions starts with.
  if (seed) o.seed = *seed;
  int rc = Autoplay::RunHeadless("unpark-tool", o, stdout, &err);
  if (rc == 2) return Fail(err);
  // Codes other than 2 pass through unchanged; a message left in err is still printed, even when
  // rc is 0.
  if (!err.empty()) std::fprintf(stderr, "unpark-tool autoplay-app: %s\n", err.c_str());
  return rc;
}

const ToolCommand kAutoplayApp("autoplay-app",
                               "autoplay-app [--levels N] [--data-dir DIR] [--seed S]   let the game play N levels headless",
                               RunAutoplayApp);

}  // namespace
}  // namespace unpark

/*
 * Picks one command by the first argument, hands it the remaining words and returns its result as
 * the exit code. Commands are ToolCommand objects with static storage in their own source files.
 * Each constructor adds its object to one shared list before main runs, and both the help text and
 * the lookup walk that list. The list holds bare pointers, so an entry has to live as long as the
 * program.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "app/tool/ToolCommand.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace unpark {

ToolCommand::ToolCommand(std::string n, std::string u, Run r) : name(std::move(n)), usage(std::move(u)), run(std::move(r)) {
  static_cast<void>(All());
  const_cast<std::vector<ToolCommand*>&>(All()).push_back(this);
}

// A local static exists from its first use, so the list is ready whichever source file's
// ToolCommand happens to be constructed first.
const std::vector<ToolCommand*>& ToolCommand::All() {
  static std::vector<ToolCommand*> all;
  return all;
}

}  // namespace unpark

using namespace unpark;

static void PrintHelp() {
  std::printf("unpark-tool %s — the level designer's and tester's command line.\n\n", UNPARK_VERSION);
  std::printf("usage: unpark-tool COMMAND [ARGS...]\n\n");
  std::printf("Every command prints JSON on stdout. On bad input it prints one line on stderr and exits 1.\n\n");
  std::printf("commands:\n");
  for (const ToolCommand* c : ToolCommand::All()) std::printf("  %s\n", c->usage.c_str());
  std::printf("\noptions:\n  --help      this text\n  --version   the version, as JSON\n");
}

int main(int argc, char** argv) {
  World world;
  World::Scope worldScope(world);
  // Progress lines would mix with the JSON readers expect; errors still reach stderr.
  Log::SetInfoToStderr(false);
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    PrintHelp();
    // A bare call prints the same help but counts as a failure.
    return argc < 2 ? 1 : 0;
  }
  std::string cmd = argv[1];
  if (cmd == "--version") {
    std::printf("{\"version\": \"%s\"}\n", UNPARK_VERSION);
    return 0;
  }
  for (const ToolCommand* c : ToolCommand::All()) {
    if (c->name == cmd) return c->run(std::vector<std::string>(argv + 2, argv + argc));
  }
  std::fprintf(stderr, "unpark-tool: unknown command '%s' (see --help)\n", cmd.c_str());
  return 1;
}

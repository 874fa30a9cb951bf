#pragma once
// Sub-commands of unpark-tool register themselves with a static ToolCommand in their own file.
// Each prints JSON on stdout; on bad input it writes one line to stderr and returns non-zero.
#include <functional>
#include <string>
#include <vector>

namespace unpark {

struct ToolCommand {
  using Run = std::function<int(const std::vector<std::string>& args)>;
  ToolCommand(std::string name, std::string usage, Run run);
  static const std::vector<ToolCommand*>& All();
  std::string name, usage;
  Run run;
};

}  // namespace unpark

#pragma once
// Runs the real start-up with no window - the login scene, the six loads, the game scene - and
// tells how long each part took, as JSON:
//   {"record_ms": R, "loads_ms": {"language": L, ...}, "all_loads_ms": A, "scene_open_ms": S}
// record_ms: reading the player record; loads_ms: each load from its start to its done;
// all_loads_ms: the first load's start to the sixth done; scene_open_ms: building the game scene.
// Milliseconds of the steady clock, 2 decimals. Needs AppSetup::Init first.
#include <optional>
#include <string>

namespace unpark {

class StartupReport {
 public:
  // The JSON, or nullopt and *error when start-up stopped or the game scene did not open within
  // `maxSeconds` of wall time (headless frames of 1/60 s, run at full speed).
  static std::optional<std::string> Run(std::string* error, int maxSeconds = 30);
};

}  // namespace unpark

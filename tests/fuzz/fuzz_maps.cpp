// Any text through the level-map reader and the piece checks: an error value or maps, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tables/MapChecks.h"
#include "tables/MapConfig.h"

using namespace unpark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  MapStore store;
  auto err = MapConfig::Parse(text, "fuzz.json", store);
  if (err && !store.empty()) std::abort();
  for (const auto& [name, map] : store) {
    if (name.empty()) std::abort();
    (void)MapChecks::Pieces(name, map);
  }
  return 0;
}

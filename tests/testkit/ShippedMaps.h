#pragma once
// The level maps the game ships, read from the source tree for tests that walk the whole set.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "BuildInfo.h"
#include "tables/MapConfig.h"

namespace unpark::test {

// False (with a test failure saying why) when the file cannot be read or parsed.
inline bool ReadShippedMaps(MapStore* out) {
  const std::string path = std::string(UNPARK_SOURCE_ASSETS) + "/config/mapJson.json";
  std::ifstream in(path);
  if (!in) {
    ADD_FAILURE() << "cannot open " << path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (auto err = MapConfig::Parse(text.str(), "mapJson", *out)) {
    ADD_FAILURE() << err->ToString();
    return false;
  }
  return true;
}

}  // namespace unpark::test

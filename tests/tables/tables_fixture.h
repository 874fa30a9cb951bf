#pragma once
// The small asset tree under tests/tables/data/assets as the assets root, for one test.
#include <string>

#include "BuildInfo.h"
#include "engine/Paths.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {

inline std::string SourceDir() {
  std::string assets = UNPARK_SOURCE_ASSETS;
  return assets.substr(0, assets.size() - std::string("/assets").size());
}
inline std::string TablesFixtureRoot() { return SourceDir() + "/tests/tables/data/assets"; }

class TablesWorldTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    saved_ = Paths::AssetsRoot();
    Paths::SetAssetsRoot(TablesFixtureRoot());
  }
  void TearDown() override {
    Paths::SetAssetsRoot(saved_);
    WorldTest::TearDown();
  }

 private:
  std::string saved_;
};

}  // namespace unpark::test

/*
 * Gives each loader test an empty asset root named after the process and the running test, and
 * clears the model, template and behaviour registries on both sides of it, so nothing parsed from
 * one test's files can answer a lookup in another.
 */
#pragma once
// A throw-away assets root for loader tests; the real one is put back afterwards.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/Paths.h"
#include "engine/model/ModelCache.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/UITemplates.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {

class AssetWorldTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    saved_ = Paths::AssetsRoot();
    root_ = std::filesystem::temp_directory_path() /
            ("unpark-assets-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A killed run may have left a folder with the same name, and its files would show up as
    // assets.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    Paths::SetAssetsRoot(root_.string());
    ModelCache::Clear();
    UITemplates::Clear();
    UIBehaviourRegistry::Clear();
  }
  void TearDown() override {
    ModelCache::Clear();
    UITemplates::Clear();
    UIBehaviourRegistry::Clear();
    Paths::SetAssetsRoot(saved_);
    std::filesystem::remove_all(root_);
    WorldTest::TearDown();
  }
  // Writes `text` to <root>/<rel>, making folders; returns the full path.
  std::string Write(const std::string& rel, const std::string& text) {
    auto p = root_ / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    // Canonical form, because callers search for this path inside logged error text.
    return std::filesystem::weakly_canonical(p).string();
  }
  // Write still targets root_ after this call, so files it makes are no longer found as assets.
  void UseRealAssets() { Paths::SetAssetsRoot(saved_); }

  std::filesystem::path root_;
  std::string saved_;
};

}  // namespace unpark::test

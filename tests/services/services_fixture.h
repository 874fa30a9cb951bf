#pragma once
// A fresh world and a fresh data folder (the record's store and the event log live there).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "services/AnalyticsEventLog.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {

class ServicesTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("unpark_svc_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Paths::SetDataDir(dir.string()));
  }
  void TearDown() override {
    WorldTest::TearDown();
    Prefs::Close();
    std::filesystem::remove_all(dir);
  }
  // Every line of the event log, each parsed (a line that is not JSON fails the test).
  std::vector<nlohmann::json> Events() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(AnalyticsEventLog::FilePath());
    std::string line;
    while (std::getline(in, line)) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << line;
      out.push_back(j);
    }
    return out;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : Events()) names.push_back(e.value("event", ""));
    return names;
  }
  std::filesystem::path dir;
};

}  // namespace unpark::test

// The game plays its shipped levels by itself, headless, from a fresh data folder, and a second run
// in the same folder goes on where the first stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/common/Autoplay.h"

namespace unpark {
namespace {

std::vector<std::string> Lines(std::FILE* f) {
  std::rewind(f);
  std::vector<std::string> out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, f)) out.emplace_back(buf);
  return out;
}

std::string Key(const std::string& line) {
  auto at = line.find("\"key\": \"");
  if (at == std::string::npos) return "";
  at += 8;
  return line.substr(at, line.find('"', at) - at);
}

TEST(AutoplayEndToEnd, PlaysTheFirstLevelsThenContinuesWhereItStopped) {
  auto dir = std::filesystem::temp_directory_path() / ("unpark_autoplay_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  AutoplayOptions o;
  o.dataDir = dir.string();
  o.seed = 5;

  // Twenty levels from a fresh folder, then five more in the same folder.
  o.levels = 20;
  std::FILE* first = std::tmpfile();
  std::string err;
  ASSERT_EQ(Autoplay::RunHeadless("unpark", o, first, &err), 0) << err;
  auto a = Lines(first);
  std::fclose(first);
  ASSERT_EQ(a.size(), 21u);
  EXPECT_EQ(a.back().rfind("{\"levels\": 20, \"won\": 20", 0), 0u) << a.back();

  o.levels = 5;
  std::FILE* second = std::tmpfile();
  ASSERT_EQ(Autoplay::RunHeadless("unpark", o, second, &err), 0) << err;
  auto b = Lines(second);
  std::fclose(second);
  ASSERT_EQ(b.size(), 6u);
  a.pop_back();
  a.insert(a.end(), b.begin(), b.end() - 1);
  ASSERT_EQ(a.size(), 25u);
  // The ordinary levels follow one another across both runs; the boss level offered
  // is met at its slot, right after level 14 (0_13).
  int nextOrdinary = 0;
  std::vector<std::string> keys;
  for (const std::string& line : a) {
    SCOPED_TRACE(line);
    EXPECT_NE(line.find("\"win\": true"), std::string::npos);
    std::string k = Key(line);
    keys.push_back(k);
    if (k.rfind("0_", 0) == 0) {
      EXPECT_EQ(k, "0_" + std::to_string(nextOrdinary++));
    }
  }
  auto boss = std::find(keys.begin(), keys.end(), "3_0");
  ASSERT_NE(boss, keys.end());
  ASSERT_GT(boss - keys.begin(), 0);
  EXPECT_EQ(*(boss - 1), "0_13");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace unpark

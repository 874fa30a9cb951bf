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

  // The first six levels, then the rest of the ten that ship, and once more past the last.
  o.levels = 6;
  std::FILE* first = std::tmpfile();
  std::string err;
  ASSERT_EQ(Autoplay::RunHeadless("unpark", o, first, &err), 0) << err;
  auto a = Lines(first);
  std::fclose(first);
  ASSERT_EQ(a.size(), 7u);
  EXPECT_EQ(a.back().rfind("{\"levels\": 6, \"won\": 6", 0), 0u) << a.back();

  o.levels = 5;
  std::FILE* second = std::tmpfile();
  ASSERT_EQ(Autoplay::RunHeadless("unpark", o, second, &err), 0) << err;
  auto b = Lines(second);
  std::fclose(second);
  ASSERT_EQ(b.size(), 6u);
  a.pop_back();
  a.insert(a.end(), b.begin(), b.end() - 1);
  ASSERT_EQ(a.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(a[size_t(i)]);
    // Ten ordinary levels ship: the one after the last is the last again.
    EXPECT_EQ(Key(a[size_t(i)]), "0_" + std::to_string(std::min(i, 9)));
    EXPECT_NE(a[size_t(i)].find("\"win\": true"), std::string::npos);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace unpark

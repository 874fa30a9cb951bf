// The record's ordered containers: order kept through adds and removes, lookups right after a
// remove shifts the order, and a huge stored set loads in linear time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "progress/record/OrderedSet.h"
#include "progress/record/UserData.h"

namespace unpark {
namespace {

TEST(OrderedContainers, RemovingKeepsOrderAndLookups) {
  OrderedSet<int> s;
  for (int v : {5, 3, 9, 3, 7}) s.Add(v);
  EXPECT_TRUE(s.Remove(3));
  EXPECT_FALSE(s.Remove(3));
  EXPECT_FALSE(s.Contains(3));
  EXPECT_EQ(std::vector<int>(s.begin(), s.end()), (std::vector<int>{5, 9, 7}));
  EXPECT_TRUE(s.Add(3));
  EXPECT_EQ(std::vector<int>(s.begin(), s.end()), (std::vector<int>{5, 9, 7, 3}));

  OrderedMap<std::string, int> m;
  m["a"] = 1;
  m["b"] = 2;
  m["c"] = 3;
  m["d"] = 4;
  EXPECT_TRUE(m.Remove("b"));
  // Every entry after the removed one moved down a place; each is still found with its value.
  ASSERT_NE(m.Find("c"), nullptr);
  EXPECT_EQ(*m.Find("c"), 3);
  EXPECT_EQ(*m.Find("d"), 4);
  EXPECT_EQ(*m.Find("a"), 1);
  EXPECT_EQ(m.Find("b"), nullptr);
  m["b"] = 5;
  std::vector<std::string> keys;
  for (const auto& [k, v] : m) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "c", "d", "b"}));
  m.Clear();
  EXPECT_EQ(m.Find("a"), nullptr);
}

TEST(OrderedContainers, AHugeStoredSkinSetLoadsInLinearTime) {
  // 300,000 skins: a linear-search set needs about 45 billion comparisons (several seconds even
  // when optimised); the indexed one a fraction of a second, sanitizers included.
  const int n = 300000;
  std::string text = "{\"skins\":[";
  for (int i = 0; i < n; ++i) text += (i ? "," : "") + std::to_string(10000 + i);
  text += "]}";
  UserData u;
  const auto t0 = std::chrono::steady_clock::now();
  u.Deserialize(text);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(u.skins.Count(), size_t(n) + 1);
  EXPECT_TRUE(u.IsReceiveSkin(10000 + n - 1));
  EXPECT_LT(s, 2.5);
}

}  // namespace
}  // namespace unpark

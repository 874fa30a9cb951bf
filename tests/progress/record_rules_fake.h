#pragma once
// Record rules with given answers, for tests that need map counts or known ids without tables.
#include <map>
#include <set>

#include "progress/record/RecordRules.h"

namespace unpark::test {

struct FakeRules final : RecordRules {
  std::map<EmLvType, int> counts;
  std::set<int> homes, skins;  // empty: everything known
  int MapCount(EmLvType m) const override {
    auto it = counts.find(m);
    return it == counts.end() ? -1 : it->second;
  }
  bool HomeExists(int id) const override { return homes.empty() || homes.count(id) != 0; }
  bool SkinExists(int id) const override { return skins.empty() || skins.count(id) != 0; }
};

}  // namespace unpark::test

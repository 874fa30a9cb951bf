#pragma once
// A record whose coins and tickets are the wallet's, an injected wall clock, and tables read from
// small CSV texts, for the skin shop, slot machine and home city rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Clock.h"
#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "tables/CsvManager.h"
#include "tests/testkit/TestWorld.h"

namespace unpark::test {

class ShopRulesTest : public WorldTest {
 protected:
  static constexpr int64_t kDay = 86400000;
  static constexpr int64_t kHour = 3600000;
  void SetUp() override {
    WorldTest::SetUp();
    clock = std::make_shared<FixedClock>(100 * kDay + 10 * kHour);
    Clock::SetWall(clock);
    Wallet::Hooks h;
    h.get = [this](Currency c) { return c == Currency::Coin ? u.coin : c == Currency::Ticket ? u.ticket : 0; };
    h.set = [this](Currency c, int v) {
      if (c == Currency::Coin) u.coin = v;
      if (c == Currency::Ticket) u.ticket = v;
    };
    h.getSpentCoin = [this] { return u.isSpendCoin; };
    h.setSpentCoin = [this](bool on) { u.isSpendCoin = on; };
    Wallet::SetHooks(std::move(h));
    CsvManager::Ins().csvDatas.clear();
  }
  void TearDown() override {
    Clock::SetWall(nullptr);
    WorldTest::TearDown();
  }
  // `csv`: the header and rows (the table files' description line is added).
  template <typename T>
  void Table(const std::string& csv) {
    CsvTable<T> t;
    auto err = CsvBase::LoadCsvData<T>("test rows\n" + csv, T::kPath, t);
    ASSERT_FALSE(err) << err->ToString();
    CsvManager::Ins().Store(std::move(t));
  }
  const CsvManager& T() const { return CsvManager::Ins(); }
  int64_t Now() const { return clock->NowMs(); }
  UserData u;
  std::shared_ptr<FixedClock> clock;
};

}  // namespace unpark::test

#pragma once
// The player record as the live one, the wallet plugged into it as the game plugs it, a wall clock
// the test sets, and the shipped tables the daily screens read.
#include <gtest/gtest.h>

#include <memory>

#include "engine/AssetPath.h"
#include "engine/Clock.h"
#include "framework/Amounts.h"
#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "tables/CsvManager.h"
#include "tables/TableRecords.h"

namespace unpark::test {

// Installs a fresh record as UserData::user, a wallet over it and a fixed clock.
struct DailyRecord {
  std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>(0);
  UserData& u() const { return *UserData::user; }

  void Install() {
    UserData::user = std::make_unique<UserData>();
    Clock::SetWall(clock);
    Wallet::Hooks h;
    h.get = [](Currency c) { return *Amount(c); };
    h.set = [](Currency c, int v) { *Amount(c) = v; };
    h.earned = [](Currency c, int amount) {
      if (c != Currency::Sock) return;
      UserData& r = *UserData::user;
      r.dailySock = AddSaturated(r.dailySock, amount);
      r.sockSum = AddSaturated(r.sockSum, amount);
    };
    h.getSpentCoin = [] { return UserData::user->isSpendCoin; };
    h.setSpentCoin = [](bool on) { UserData::user->isSpendCoin = on; };
    Wallet::SetHooks(std::move(h));
  }
  static int32_t* Amount(Currency c) {
    UserData& r = *UserData::user;
    return c == Currency::Coin ? &r.coin : c == Currency::Ticket ? &r.ticket : &r.sock;
  }
};

// Reads one shipped table into the store.
template <typename T>
void LoadShippedTable() {
  auto text = AssetPath::ReadText(T::kPath);
  ASSERT_TRUE(text) << T::kPath;
  CsvTable<T> table;
  auto e = CsvBase::LoadCsvData<T>(*text, T::kPath, table);
  ASSERT_FALSE(e) << T::kPath;
  CsvManager::Ins().Store(std::move(table));
}

}  // namespace unpark::test

#pragma once
// The thirteen balance tables: one record class each, its asset path and its table name (the
// name the tools use). Column names are the CSV header names.
#include <cstdint>
#include <string>

#include "tables/TBCsvData.h"

namespace unpark {

struct TSkin : TBCsvData {
  static constexpr const char* kPath = "config/skin";
  static constexpr const char* kTable = "skin";
  int32_t mode = 0;   // 1 coins, 2 not obtainable, 3 level-progress bar, 4 slot machine
  float count = 0;    // coin price (mode 1) or won levels to fill the bar (mode 3)
  int32_t quality = 0;
  UNPARK_CSV_RECORD(TSkin)
};

struct TaskData : TBCsvData {
  static constexpr const char* kPath = "config/task";
  static constexpr const char* kTable = "task";
  int32_t target = 0;
  int32_t coin = 0;
  int32_t ticket = 0;
  std::string title;  // localisation key
  UNPARK_CSV_RECORD(TaskData)
};

struct TOrdinaryLv : TBCsvData {
  static constexpr const char* kPath = "config/ordinaryLv";
  static constexpr const char* kTable = "ordinaryLv";
  int32_t coin = 0;
  int32_t count = 0;
  UNPARK_CSV_RECORD(TOrdinaryLv)
};

// Per level of a mode, id = level number + 1.
struct TBossLv : TBCsvData {
  static constexpr const char* kPath = "config/bossLv";
  static constexpr const char* kTable = "bossLv";
  int32_t coin = 0;
  UNPARK_CSV_RECORD(TBossLv)
};

struct TBigcarLv : TBCsvData {
  static constexpr const char* kPath = "config/bigcarLv";
  static constexpr const char* kTable = "bigcarLv";
  int32_t coin = 0;
  UNPARK_CSV_RECORD(TBigcarLv)
};

struct TDifficultyLv : TBCsvData {
  static constexpr const char* kPath = "config/difficultyLv";
  static constexpr const char* kTable = "difficultyLv";
  int32_t unlockCoin = 0;
  int32_t unlockLevel = 0;  // 1-based ordinary level to have reached
  int32_t coin = 0;
  UNPARK_CSV_RECORD(TDifficultyLv)
};

struct TSlot : TBCsvData {
  static constexpr const char* kPath = "config/slot";
  static constexpr const char* kTable = "slot";
  int32_t rate = 0;
  int32_t gold = 0;
  UNPARK_CSV_RECORD(TSlot)
};

struct THomeHouse : TBCsvData {
  static constexpr const char* kPath = "config/homeHouse";
  static constexpr const char* kTable = "homeHouse";
  int32_t homeId = 0;
  int32_t no = 0;
  int32_t lv = 0;
  int32_t upcoin = 0;
  int32_t upad = 0;
  int32_t exp = 0;
  int32_t putcoin = 0;
  UNPARK_CSV_RECORD(THomeHouse)
};

struct THomeUplv : TBCsvData {
  static constexpr const char* kPath = "config/homeUplv";
  static constexpr const char* kTable = "homeUplv";
  int32_t minexp = 0;
  int32_t maxexp = 0;
  int32_t lv = 0;
  int32_t unhomeId = 0;  // city this level unlocks, 0 none
  UNPARK_CSV_RECORD(THomeUplv)
};

struct ExtraRewardData : TBCsvData {
  int32_t target = 0;
  int32_t coin = 0;
  int32_t ticket = 0;
  int32_t skin = 0;  // skin id, 0 none
  UNPARK_CSV_RECORD(ExtraRewardData)
};

// Three tracks with the same columns, kept as three classes so that they are cached apart.
struct ExtraRewardData0 : ExtraRewardData {
  static constexpr const char* kPath = "config/extraReward0";
  static constexpr const char* kTable = "extraReward0";
  UNPARK_CSV_RECORD(ExtraRewardData0)
};
struct ExtraRewardData1 : ExtraRewardData {
  static constexpr const char* kPath = "config/extraReward1";
  static constexpr const char* kTable = "extraReward1";
  UNPARK_CSV_RECORD(ExtraRewardData1)
};
struct ExtraRewardData2 : ExtraRewardData {
  static constexpr const char* kPath = "config/extraReward2";
  static constexpr const char* kTable = "extraReward2";
  UNPARK_CSV_RECORD(ExtraRewardData2)
};

struct ChristmasData : TBCsvData {
  static constexpr const char* kPath = "config/christmas";
  static constexpr const char* kTable = "christmas";
  int32_t needSock = 0;
  int32_t quotaCount = 0;
  int32_t coin = 0;
  int32_t ticket = 0;
  int32_t skin = 0;
  UNPARK_CSV_RECORD(ChristmasData)
};

// Calls f.template operator()<T>() for each table class, in loading order.
template <typename F>
void ForEachTableClass(F&& f) {
  f.template operator()<TSkin>();
  f.template operator()<TaskData>();
  f.template operator()<TOrdinaryLv>();
  f.template operator()<TBossLv>();
  f.template operator()<TBigcarLv>();
  f.template operator()<TDifficultyLv>();
  f.template operator()<TSlot>();
  f.template operator()<THomeHouse>();
  f.template operator()<THomeUplv>();
  f.template operator()<ExtraRewardData0>();
  f.template operator()<ExtraRewardData1>();
  f.template operator()<ExtraRewardData2>();
  f.template operator()<ChristmasData>();
}

}  // namespace unpark

#pragma once
// The World's one table store: the thirteen balance tables and the lookups screens need.
// Loaded once at start-up; never changed after.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/CsvBase.h"
#include "tables/TableRecords.h"

namespace unpark {

class CsvManager : public CsvBase {
 public:
  CsvManager();
  static CsvManager& Ins();

  // Start-up's entry: every table, onDone exactly once when all are in, or onError (and never
  // onDone) for the first that does not read.
  void LoadAll(std::function<void()> onDone, std::function<void(const LoadError&)> onError) {
    LoadFile(std::move(onDone), std::move(onError));
  }

  // Level numbers are 0-based, table ids 1-based: the row with id lv + 1.
  std::shared_ptr<const TDifficultyLv> FindLvRewardDifficulty(int32_t lv) const;
  std::shared_ptr<const TBigcarLv> FindLvRewardBigcar(int32_t lv) const;
  std::shared_ptr<const TBossLv> FindLvRewardBoss(int32_t lv) const;
  // Skins whose kind (id / 1000) is `type` and whose mode is `mode`, in table order.
  std::vector<std::shared_ptr<const TSkin>> FindModeSkinAll(int32_t type, int32_t mode) const;
  // id -> [rate, gold] of every slot prize.
  OrderedTable<int32_t, std::array<int32_t, 2>> FindSlotData() const;
  // id -> quality of every skin won from the slot machine (mode 4).
  OrderedTable<int32_t, int32_t> FindSlotSkinData() const;
  // The first row whose "homeId_no_lv" text matches.
  std::shared_ptr<const THomeHouse> FindHomeHouse(int32_t homeId, int32_t no, int32_t lv) const;
  std::shared_ptr<const THomeHouse> FindHomeHouse(const std::string& houseId) const;
  // The first home level with minexp <= inExp < maxexp; outputs untouched when there is none.
  void CountHomeLvexp(int32_t inExp, int32_t& outLv, int32_t& outPrexp, int32_t& outLvexp) const;
  // Track 0, 1 or 2 in table order; empty for any other type.
  std::vector<std::shared_ptr<const ExtraRewardData>> FindExtraReward(int32_t type) const;
};

}  // namespace unpark

/*
 * Registers the table classes with the base store and answers lookups over the cached rows.
 * Lookups by level go straight to a row id, while the others walk a table in its stored order and
 * filter or copy. A table that is not loaded counts as empty, so nothing here fails on it.
 */
#include "tables/CsvManager.h"

#include "engine/World.h"

namespace unpark {

CsvManager::CsvManager() {
  // Only adds the specs; no text is read until one of the load methods runs.
  ForEachTableClass([this]<typename T>() { AddTable<T>(); });
}

CsvManager& CsvManager::Ins() { return World::Current().Get<CsvManager>(); }

namespace {
template <typename T>
std::shared_ptr<const T> ByLevel(const CsvManager& m, int32_t lv) {
  // Widened first because lv + 1 would overflow at INT32_MAX; level 0 asks for id 1.
  int64_t id = int64_t{lv} + 1;
  if (id > INT32_MAX) return nullptr;
  return m.GetCsvLineData<T>(static_cast<int32_t>(id));
}

// Each reward track is a record class of its own; handing the rows out as pointers to their shared
// base lets one return type serve them all.
template <typename T>
std::vector<std::shared_ptr<const ExtraRewardData>> AllRows(const CsvManager& m) {
  std::vector<std::shared_ptr<const ExtraRewardData>> out;
  for (const auto& [id, rec] : *m.GetCsvFileDatas<T>()) out.push_back(rec);
  return out;
}
}  // namespace

std::shared_ptr<const TDifficultyLv> CsvManager::FindLvRewardDifficulty(int32_t lv) const {
  return ByLevel<TDifficultyLv>(*this, lv);
}
std::shared_ptr<const TBigcarLv> CsvManager::FindLvRewardBigcar(int32_t lv) const {
  return ByLevel<TBigcarLv>(*this, lv);
}
std::shared_ptr<const TBossLv> CsvManager::FindLvRewardBoss(int32_t lv) const { return ByLevel<TBossLv>(*this, lv); }

std::vector<std::shared_ptr<const TSkin>> CsvManager::FindModeSkinAll(int32_t type, int32_t mode) const {
  std::vector<std::shared_ptr<const TSkin>> out;
  // Integer division drops the last three digits: id 2015 has kind 2.
  for (const auto& [id, rec] : *GetCsvFileDatas<TSkin>())
    if (rec->id / 1000 == type && rec->mode == mode) out.push_back(rec);
  return out;
}

OrderedTable<int32_t, std::array<int32_t, 2>> CsvManager::FindSlotData() const {
  OrderedTable<int32_t, std::array<int32_t, 2>> out;
  for (const auto& [id, rec] : *GetCsvFileDatas<TSlot>()) out.Put(rec->id, {rec->rate, rec->gold});
  return out;
}

OrderedTable<int32_t, int32_t> CsvManager::FindSlotSkinData() const {
  OrderedTable<int32_t, int32_t> out;
  for (const auto& [id, rec] : *GetCsvFileDatas<TSkin>())
    if (rec->mode == 4) out.Put(rec->id, rec->quality);
  return out;
}

std::shared_ptr<const THomeHouse> CsvManager::FindHomeHouse(int32_t homeId, int32_t no, int32_t lv) const {
  // The underscores keep the numbers 1, 12 and 11, 2 apart, which plain joining would not.
  return FindHomeHouse(std::to_string(homeId) + "_" + std::to_string(no) + "_" + std::to_string(lv));
}

std::shared_ptr<const THomeHouse> CsvManager::FindHomeHouse(const std::string& houseId) const {
  for (const auto& [id, rec] : *GetCsvFileDatas<THomeHouse>()) {
    if (std::to_string(rec->homeId) + "_" + std::to_string(rec->no) + "_" + std::to_string(rec->lv) == houseId)
      return rec;
  }
  return nullptr;
}

void CsvManager::CountHomeLvexp(int32_t inExp, int32_t& outLv, int32_t& outPrexp, int32_t& outLvexp) const {
  for (const auto& [id, rec] : *GetCsvFileDatas<THomeUplv>()) {
    // The upper bound is exclusive: with minexp 100 and maxexp 200, 150 gives outPrexp 50, and 200
    // does not match this row.
    if (rec->minexp <= inExp && inExp < rec->maxexp) {
      outLv = rec->lv;
      outPrexp = inExp - rec->minexp;
      outLvexp = rec->maxexp - rec->minexp + 1;
      return;
    }
  }
}

std::vector<std::shared_ptr<const ExtraRewardData>> CsvManager::FindExtraReward(int32_t type) const {
  switch (type) {
    case 0: return AllRows<ExtraRewardData0>(*this);
    case 1: return AllRows<ExtraRewardData1>(*this);
    case 2: return AllRows<ExtraRewardData2>(*this);
    default: return {};
  }
}

}  // namespace unpark

// Record operations that read the config tables.
#include <cstdint>
#include <limits>

#include "progress/record/UserData.h"
#include "tables/CsvManager.h"
#include "tables/TableRecords.h"

namespace unpark {

// Returns the first row in table order that has mode 3 and a positive count and is neither owned
// nor waiting in notSkins, or null when none is left.
std::shared_ptr<const TSkin> UserData::GetCurBarTolvSkin() const {
  for (const auto& [id, row] : *CsvManager::Ins().GetCsvFileDatas<TSkin>()) {
    if (row->mode == 3 && row->count > 0 && !skins.Contains(row->id) && !notSkins.Contains(row->id)) return row;
  }
  return nullptr;
}

std::shared_ptr<const TOrdinaryLv> UserData::GetCurBarTolvCoin() const {
  const CsvManager& csv = CsvManager::Ins();
  // Tries 30 consecutive ids to step over gaps: from 10 it looks at 10 to 39. The counter is 64
  // bits wide so that adding 30 near the 32-bit maximum cannot overflow.
  for (int64_t key = resultCoinId; key < int64_t(resultCoinId) + 30; ++key) {
    if (key > std::numeric_limits<int32_t>::max()) break;
    if (auto row = csv.GetCsvLineData<TOrdinaryLv>(static_cast<int32_t>(key))) return row;
  }
  return nullptr;
}

// Ordinary levels take their reward from resultCoinId, while the other modes look it up by lv. A
// missing row pays 0.
int32_t UserData::GetCurLvCoin() const {
  const CsvManager& csv = CsvManager::Ins();
  switch (emlvt) {
    case EmLvType::ORDINARY:
      if (auto row = GetCurBarTolvCoin()) return row->coin;
      return 0;
    case EmLvType::DIFFICULTY:
      if (auto row = csv.FindLvRewardDifficulty(lv)) return row->coin;
      return 0;
    case EmLvType::BIGCAR:
      if (auto row = csv.FindLvRewardBigcar(lv)) return row->coin;
      return 0;
    case EmLvType::BOSS:
      if (auto row = csv.FindLvRewardBoss(lv)) return row->coin;
      return 0;
  }
  return 0;
}

void UserData::GetHomeLvexp(int32_t& level, int32_t& prexp, int32_t& lvexp) const {
  // Zero when no home level spans the experience.
  level = prexp = lvexp = 0;
  CsvManager::Ins().CountHomeLvexp(homeExps, level, prexp, lvexp);
}

}  // namespace unpark

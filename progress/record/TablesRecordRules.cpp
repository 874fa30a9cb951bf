/*
 * Answers the record's rule questions from the level maps and the house and skin tables, looking
 * them up afresh on each call.
 */
#include "progress/record/TablesRecordRules.h"

#include "tables/CsvManager.h"
#include "tables/MapConfig.h"
#include "tables/TableRecords.h"

namespace unpark {

int TablesRecordRules::MapCount(EmLvType mode) const {
  const MapConfig& maps = MapConfig::Ins();
  // Unknown only when no map of any mode is loaded; a mode without maps in a loaded store gives 0,
  // which callers treat as a real count.
  if (maps.mapTiles.empty()) return -1;
  return static_cast<int>(maps.FindAllMapTiles(mode).size());
}

bool TablesRecordRules::HomeExists(int homeId) const {
  auto houses = CsvManager::Ins().GetCsvFileDatas<THomeHouse>();
  if (houses->empty()) return true;
  for (const auto& [id, row] : *houses)
    if (row->homeId == homeId) return true;
  return false;
}

bool TablesRecordRules::SkinExists(int skinId) const {
  auto skins = CsvManager::Ins().GetCsvFileDatas<TSkin>();
  return skins->empty() || skins->Contains(skinId);
}

}  // namespace unpark

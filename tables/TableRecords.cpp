/*
 * Gives each record class the list that ties CSV header names to its members, which lets generic
 * code fill a record without knowing its class. A list is built on the first call of its Columns()
 * and then shared, so the returned reference stays good while the program runs. `id` belongs to
 * the base record and is left out of the lists. A member added in the header needs an entry here
 * too, or code working through the list will not see it.
 */
#include "tables/TableRecords.h"

namespace unpark {

const CsvColumns<TSkin>& TSkin::Columns() {
  // The member's type picks the variant alternative: count is a float and the other two are
  // integers. Changing a type in the header therefore changes how the column is held, with no edit
  // here.
  static const CsvColumns<TSkin> c = {{"mode", &TSkin::mode}, {"count", &TSkin::count}, {"quality", &TSkin::quality}};
  return c;
}

const CsvColumns<TaskData>& TaskData::Columns() {
  // title is the one text column in these lists.
  static const CsvColumns<TaskData> c = {{"target", &TaskData::target},
                                         {"coin", &TaskData::coin},
                                         {"ticket", &TaskData::ticket},
                                         {"title", &TaskData::title}};
  return c;
}

const CsvColumns<TOrdinaryLv>& TOrdinaryLv::Columns() {
  static const CsvColumns<TOrdinaryLv> c = {{"coin", &TOrdinaryLv::coin}, {"count", &TOrdinaryLv::count}};
  return c;
}

const CsvColumns<TBossLv>& TBossLv::Columns() {
  // The same single column as in TBigcarLv, but a member pointer is tied to its class, so the two
  // cannot share a list.
  static const CsvColumns<TBossLv> c = {{"coin", &TBossLv::coin}};
  return c;
}

const CsvColumns<TBigcarLv>& TBigcarLv::Columns() {
  static const CsvColumns<TBigcarLv> c = {{"coin", &TBigcarLv::coin}};
  return c;
}

const CsvColumns<TDifficultyLv>& TDifficultyLv::Columns() {
  static const CsvColumns<TDifficultyLv> c = {{"unlockCoin", &TDifficultyLv::unlockCoin},
                                              {"unlockLevel", &TDifficultyLv::unlockLevel},
                                              {"coin", &TDifficultyLv::coin}};
  return c;
}

const CsvColumns<TSlot>& TSlot::Columns() {
  static const CsvColumns<TSlot> c = {{"rate", &TSlot::rate}, {"gold", &TSlot::gold}};
  return c;
}

const CsvColumns<THomeHouse>& THomeHouse::Columns() {
  static const CsvColumns<THomeHouse> c = {{"homeId", &THomeHouse::homeId}, {"no", &THomeHouse::no},
                                           {"lv", &THomeHouse::lv},         {"upcoin", &THomeHouse::upcoin},
                                           {"upad", &THomeHouse::upad},     {"exp", &THomeHouse::exp},
                                           {"putcoin", &THomeHouse::putcoin}};
  return c;
}

const CsvColumns<THomeUplv>& THomeUplv::Columns() {
  static const CsvColumns<THomeUplv> c = {{"minexp", &THomeUplv::minexp},
                                          {"maxexp", &THomeUplv::maxexp},
                                          {"lv", &THomeUplv::lv},
                                          {"unhomeId", &THomeUplv::unhomeId}};
  return c;
}

// Builds the list shared by the four reward classes. In a derived class &T::coin still has the
// base class's pointer type, which converts to the derived one when the column is made. A new
// shared column is added here once.
template <typename T>
static CsvColumns<T> ExtraRewardColumns() {
  return {{"target", &T::target}, {"coin", &T::coin}, {"ticket", &T::ticket}, {"skin", &T::skin}};
}

const CsvColumns<ExtraRewardData>& ExtraRewardData::Columns() {
  static const CsvColumns<ExtraRewardData> c = ExtraRewardColumns<ExtraRewardData>();
  return c;
}
const CsvColumns<ExtraRewardData0>& ExtraRewardData0::Columns() {
  // Each track declares its own Columns(), which hides the inherited one, so its list is typed for
  // the track and not for ExtraRewardData.
  static const CsvColumns<ExtraRewardData0> c = ExtraRewardColumns<ExtraRewardData0>();
  return c;
}
const CsvColumns<ExtraRewardData1>& ExtraRewardData1::Columns() {
  static const CsvColumns<ExtraRewardData1> c = ExtraRewardColumns<ExtraRewardData1>();
  return c;
}
const CsvColumns<ExtraRewardData2>& ExtraRewardData2::Columns() {
  static const CsvColumns<ExtraRewardData2> c = ExtraRewardColumns<ExtraRewardData2>();
  return c;
}

const CsvColumns<ChristmasData>& ChristmasData::Columns() {
  // Lists its own coin, ticket and skin, because this record derives straight from TBCsvData and
  // has no target column.
  static const CsvColumns<ChristmasData> c = {{"needSock", &ChristmasData::needSock},
                                              {"quotaCount", &ChristmasData::quotaCount},
                                              {"coin", &ChristmasData::coin},
                                              {"ticket", &ChristmasData::ticket},
                                              {"skin", &ChristmasData::skin}};
  return c;
}

}  // namespace unpark

#pragma once
// The part of the player's record that the level controller reads. The record itself lives in a
// higher layer, which installs a source the board pulls from when it builds a level, and a
// write-back for what the board changes. Without a source (tools, tests) a level plays a first
// start.
#include <cstdint>
#include <functional>

#include "tables/EmLvType.h"

namespace unpark {

struct GameRecord {
  EmLvType emlvt = EmLvType::ORDINARY;
  int lv = 0;
  int ordinarylv = 0;
  int skincar = 1014;
  int skinscenery = 2006;
  int skinexhaust = 3001;
  int skinrole = 4001;
  int dailySock = 0;
  int sockSum = 0;
  bool isShowBoxNovice = false;
  // Tutorial steps still to be shown; the first three are the level tutorials.
  bool noviceLv1Pending = false, noviceLv2Pending = false, noviceLv3Pending = false;
  bool canSignToday = false;

  using Source = std::function<GameRecord()>;
  using WriteBack = std::function<void(const GameRecord&)>;

  // The record as it stands now; a first start when no source is installed.
  static GameRecord Read();
  static void SetSource(Source source);
  // Hands a copy the board changed (isShowBoxNovice) back to the record; empty: kept nowhere.
  static void SetWriteBack(WriteBack writeBack);
  void Commit() const;
};

}  // namespace unpark

#pragma once
// The part of the player's record that the level controller reads. The record itself lives in a
// higher layer; it keeps this view current, and tools and tests use the defaults of a first start.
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

  // Called after the board changed a field here (isShowBoxNovice), so the record can take it.
  std::function<void()> onChanged;
  void Commit() const {
    if (onChanged) onChanged();
  }

  static GameRecord& Cur();
};

}  // namespace unpark

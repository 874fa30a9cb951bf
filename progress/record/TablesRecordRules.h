#pragma once
// Record rules answered by the loaded config tables and level maps. Until a store is loaded it
// answers "unknown" / "accepted", so nothing is set back on a guess.
#include "progress/record/RecordRules.h"

namespace unpark {

class TablesRecordRules final : public RecordRules {
 public:
  int MapCount(EmLvType mode) const override;
  bool HomeExists(int homeId) const override;
  bool SkinExists(int skinId) const override;
};

}  // namespace unpark

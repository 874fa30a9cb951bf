#pragma once
// The offer of a big-car (rescue) level; see LvOfferUI.
#include "progress/screens/BossLvUI.h"

namespace unpark {

class BigcarLvUI final : public LvOfferUI {
 public:
  static constexpr const char* kTypeName = "BigcarLvUI";
  BigcarLvUI() : LvOfferUI(EmLvType::BIGCAR) {}
  std::string TypeName() const override { return kTypeName; }
  static void RegisterBehaviour();
};

}  // namespace unpark

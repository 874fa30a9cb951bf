#pragma once
// The offers of a boss level and of a big-car (rescue) level that the result window opens when the
// level sequence reaches one: accept plays it, decline goes on with the ordinary level chosen.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/ui/UIEventSystem.h"
#include "tables/EmLvType.h"

namespace unpark {

class LvOfferUI : public Behaviour, public UIBackHandler {
 public:
  explicit LvOfferUI(EmLvType mode) : mode_(mode) {}
  NodeRef coinnum;
  int32_t curlv = 0;

  void Start() override;
  void InitUI(int32_t lv, int32_t coin);
  void OnOK();
  void OnClose();
  void OnBackAction() override { OnClose(); }
  EmLvType mode() const { return mode_; }

 private:
  void _Find();
  EmLvType mode_;
  bool bClosing = false;
};

class BossLvUI final : public LvOfferUI {
 public:
  static constexpr const char* kTypeName = "BossLvUI";
  BossLvUI() : LvOfferUI(EmLvType::BOSS) {}
  std::string TypeName() const override { return kTypeName; }
  static void RegisterBehaviour();
};

}  // namespace unpark

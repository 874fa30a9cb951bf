#pragma once
// The one-time box hint pop-up. It is asked for ("open_boxnovice") by a level with boxes; the
// record remembers it only once the pop-up has really opened, so a player who never saw it still
// will.
#include <string>

#include "engine/Component.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {

class BoxNoviceUI : public Behaviour, public UIBackHandler {
 public:
  static constexpr const char* kTypeName = "BoxNoviceUI";
  static constexpr const char* kTemplate = "prefabs/boxnoviceui";

  void Start() override;
  std::string TypeName() const override { return kTypeName; }
  void OnClose();
  void OnBackAction() override { OnClose(); }

  // Opens the pop-up unless it was seen already or another pop-up is in front (a later level
  // with boxes asks again).
  static void Open();
  static void RegisterBehaviour();

 private:
  bool bClosing = false;
};

}  // namespace unpark

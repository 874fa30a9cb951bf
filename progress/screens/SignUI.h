#pragma once
// The seven-day sign-in pop-up: today's step is claimed with the one button, stamped, and the
// window closes a second later. However it closes (claim or back), the box hint may follow.
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "framework/ui/UIEventSystem.h"

namespace unpark {

class SignUI : public Behaviour, public UIBackHandler {
 public:
  static constexpr const char* kTypeName = "SignUI";
  static constexpr const char* kTemplate = "prefabs/signui";

  std::array<NodeRef, 7> items;
  NodeRef yesAnim;
  bool only = false;  // the claim button has been used in this window

  void Start() override;
  void Update(float dt) override;
  std::string TypeName() const override { return kTypeName; }

  void OnClaimBtn();
  void OnBackAction() override { Close(); }
  static void RegisterBehaviour();

 private:
  void _Find();
  void _ShowStep(int i, bool claimed);
  // Closes once and asks for the box hint when the window is gone.
  void Close();
  bool bClosing = false;
};

}  // namespace unpark

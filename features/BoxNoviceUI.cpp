/*
 * Shows the box hint once per player record: Open checks the record and whether a pop-up is in
 * front, Start fills the texts and sets the flag, and button and back action both close through
 * OnClose.
 */
#include "features/BoxNoviceUI.h"

#include "engine/ui/UIBehaviourRegistry.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/record/UserData.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/PageKit.h"

namespace unpark {

using namespace gameui;

void BoxNoviceUI::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<BoxNoviceUI>(); });
}

void BoxNoviceUI::Open() {
  const UserData* u = UserData::user.get();
  UIBase* ui = UIBase::Ins();
  if (!u || u->isShowBoxNovice || ui->GetCurPOPWin() || !HasTemplate(kTemplate)) return;
  ui->ShowPOPWin(kTemplate);
}

void BoxNoviceUI::Start() {
  SetTxt(node()->FindDeep("tt_txt"), L("box_novice"));
  SetTxt(node()->FindDeep("hint_txt"), L("box_hint"));
  pagekit::LocalizeTexts(node(), {{"closeBtn", "btn_ok"}});
  // The click handler holds a CompRef instead of this, so a press after the component is gone does
  // nothing.
  CompRef<BoxNoviceUI> self(this);
  NewButton::Bind(node()->FindDeep("closeBtn"), [self] {
    if (BoxNoviceUI* s = self.get()) s->OnClose();
  });
  if (UserData* u = UserData::user.get(); u && !u->isShowBoxNovice) {
    u->isShowBoxNovice = true;
    LocalEvent::Send("syncdata");
  }
}

void BoxNoviceUI::OnClose() {
  // A second press or back action during the close must not reach ClosePOPWin again.
  if (bClosing) return;
  bClosing = true;
  UIBase::Ins()->ClosePOPWin();
}

}  // namespace unpark

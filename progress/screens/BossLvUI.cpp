/*
 * Runs the level offers shared by the boss and big-car windows, which differ in the mode given to
 * the constructor. InitUI stores the offered level, and accepting writes mode and level to the
 * record before the game starts.
 */
#include "progress/screens/BossLvUI.h"

#include "engine/ui/UIBehaviourRegistry.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/record/UserData.h"

namespace unpark {

void BossLvUI::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<BossLvUI>(); });
}

void LvOfferUI::_Find() {
  // Called from both Start and InitUI, so the coin label is found whichever runs first.
  if (!coinnum) coinnum = node()->FindDeep("coinnum");
}

void LvOfferUI::Start() {
  _Find();
  CompRef<LvOfferUI> self(this);
  NewButton::Bind(node()->FindDeep("okBtn"), [self] {
    if (LvOfferUI* s = self.get()) s->OnOK();
  });
  NewButton::Bind(node()->FindDeep("closeBtn"), [self] {
    if (LvOfferUI* s = self.get()) s->OnClose();
  });
}

void LvOfferUI::InitUI(int32_t lv, int32_t coin) {
  _Find();
  curlv = lv;
  // What a win pays as it stands; the result window's multiplier may add to it, so it is not promised.
  gameui::SetTxt(coinnum.get(), "+" + std::to_string(coin));
}

void LvOfferUI::OnOK() {
  // One flag guards both answers, so a double tap or a back press after OK cannot start the game
  // twice.
  if (bClosing) return;
  bClosing = true;
  // Copied to locals so that the close callback does not need this window to exist.
  EmLvType mode = mode_;
  int32_t lv = curlv;
  UIBase::Ins()->ClosePOPWin([mode, lv] {
    if (UserData* u = UserData::user.get()) {
      u->emlvt = mode;
      u->lv = lv;
    }
    LocalEvent::Send("start_game");
    LocalEvent::Send("syncdata");
  });
}

void LvOfferUI::OnClose() {
  if (bClosing) return;
  bClosing = true;
  UIBase::Ins()->ClosePOPWin([] { LocalEvent::Send("start_game"); });
}

}  // namespace unpark

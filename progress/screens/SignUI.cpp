/*
 * Draws seven reward steps from the record's count of signed days and claims the next one through
 * the sign-in rules. Start looks up the nodes, adds the coin and ticket counters and draws each
 * step; a claim then updates just the step the rules name, requests a save, plays the stamp and
 * starts the closing timer. Two flags guard the flow: one stops a second claim, the other a second
 * close when back is pressed before the timer ends.
 */
#include "progress/screens/SignUI.h"

#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/UITemplates.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/record/UserData.h"
#include "progress/rules/SignRules.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/PageKit.h"

namespace unpark {

using namespace gameui;
using namespace pagekit;

void SignUI::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<SignUI>(); });
}

void SignUI::_Find() {
  // yesAnim is found last and so marks the lookup as done.
  if (yesAnim) return;
  Node* n = node();
  for (int i = 0; i < 7; ++i) items[size_t(i)] = n->FindDeep("item" + std::to_string(i));
  yesAnim = n->FindDeep("yesAnim");
}

void SignUI::Start() {
  _Find();
  CompRef<SignUI> self(this);
  NewButton::Bind(node()->FindDeep("claimBtn"), [self] {
    if (SignUI* s = self.get()) s->OnClaimBtn();
  });
  Show(node()->FindDeep("grayBtn"), false);
  Show(yesAnim.get(), false);
  LocalizeTexts(node(), {{"title", "daily_sign_in"}, {"claimBtn", "btn_claim"}, {"grayBtn", "btn_claimed"}});

  // The coin and ticket counters beside the window, as the result window places its own.
  UIBase* ui = UIBase::Ins();
  Node* win = node();
  Node* holder = win->parent() ? win->parent() : win;
  float h = Size(win).y;
  // Puts the counters halfway between the window's top edge and the top of the area left by the
  // banner. With a height of 1600, a banner of 100 and a centred window 900 high, y is 0.25 * 600
  // + 450 = 600, midway between 450 and 750.
  float y = 0.25f * (float(ui->uiheight) - ui->bannerHeight - h) + 0.5f * h + win->localPosition.y;
  if (Node* coins = UITemplates::Instantiate("prefabs/iconbarui", holder)) coins->localPosition = {-0.25f * ui->uiwidth, y, 0};
  if (Node* tickets = UITemplates::Instantiate("prefabs/ticketbarui", holder))
    tickets->localPosition = {-0.25f * ui->uiwidth + 330, y, 0};  // clear of the coin counter

  const UserData* u = UserData::user.get();
  const int claimed = u ? u->signDays : 0;
  // signDays is a count while steps start at 0: with 3 days signed, steps 0 to 2 are drawn as
  // claimed and step 3 is the next. Without a record nothing is claimed.
  for (int i = 0; i < 7; ++i) _ShowStep(i, i < claimed);
}

void SignUI::_ShowStep(int i, bool claimed) {
  Node* it = items[size_t(i)].get();
  if (!it) return;
  SetTxt(it->FindChild("name"), LF("day_num", std::to_string(i + 1)));
  // The seventh step is left out of these toggles, so its icon looks the same whether claimed or
  // not; only the reward part below still treats it.
  if (i < 6) {
    Show(it->FindChild("bg"), claimed);
    Show(it->FindChild("yes"), claimed);
    Show(it->FindChild("icon"), !claimed);
    Show(it->FindChild("glow"), !claimed && (i == 2 || i == 4));
  }
  const rules::SignReward& r = rules::kSignRewards[size_t(i)];
  Node* icon = it->FindChild("icon");
  Node* num = it->FindChild("num");
  if (r.kind == rules::SignKind::Skin) {
    // The skin takes the count's place under the day's name, clear of it.
    SetSprite(icon, "gameres/skin/" + std::to_string(r.value), {160, 160});
    if (icon) {
      // Moves the icon relative to where it stands, so drawing the same skin step twice would
      // lower it by 60 instead of 30.
      Vec2 p = Pos(icon);
      SetPos(icon, {p.x, p.y - 30});
    }
    Show(num, false);
  } else {
    SetSprite(icon, r.kind == rules::SignKind::Ticket ? "gameres/common/ticket" : CoinIcon(r.value));
    SetTxt(num, "x" + std::to_string(r.value));
    Show(num, !claimed);
  }
}

void SignUI::Update(float) {
  for (int i : {2, 4, 6})
    if (Node* it = items[size_t(i)].get()) TurnGlows(it, 1);
}

void SignUI::OnClaimBtn() {
  if (only || bClosing) return;
  // Set before the claim, so further taps during the second until closing do nothing.
  only = true;
  UserData* u = UserData::user.get();
  if (!u) return;
  auto claim = rules::ClaimSignIn(*u);
  if (!claim) return;
  Show(node()->FindDeep("claimBtn"), false);
  Show(node()->FindDeep("grayBtn"), true);
  Node* it = items[size_t(claim->step)].get();
  if (it) {
    Show(it->FindChild("bg"), true);
    for (const char* name : {"icon", "num", "glow"}) Show(it->FindChild(name), false);
  }
  LocalEvent::Send("syncdata");
  Stamp(yesAnim.get(), it ? it->FindChild("yes") : nullptr, 5, 0.2f, 1.1f, 0.05f, nullptr);
  CompRef<SignUI> self(this);
  // The timer holds a checked reference, since back may have closed the window before it fires.
  UIBase::AddTimeOnce([self] {
    if (SignUI* s = self.get()) s->Close();
  }, 1.0f, this);
}

void SignUI::Close() {
  if (bClosing) return;
  bClosing = true;
  // Sent from the closing callback, so whatever answers it does not open over this window.
  UIBase::Ins()->ClosePOPWin([] { LocalEvent::Send("show_boxnovice"); });
}

}  // namespace unpark

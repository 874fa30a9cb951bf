/*
 * Runs a confirm dialog: SetHint binds the buttons, lays them out for the type and stores the
 * callbacks, and a press or the back action goes through Answer.
 */
#include "framework/ui/HintUI.h"

#include "engine/ui/Widgets.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"

namespace unpark {

void HintUI::Bind() {
  // Buttons are bound once. Their handlers read the callback members at press time, so a later
  // SetHint takes effect without binding again.
  if (bound_) return;
  bound_ = true;
  yes = node()->FindDeep("yes");
  no = node()->FindDeep("no");
  cl = node()->FindDeep("cl");
  if (Node* t = node()->FindDeep("txt")) txt = t->GetComponent<UIText>();
  NewButton::Bind(yes.get(), [this] { OnYes(); });
  NewButton::Bind(no.get(), [this] { OnNo(); });
  NewButton::Bind(cl.get(), [this] { OnClose(); });
}

void HintUI::SetHint(int type, const std::string& str, std::function<void()> _yesfunc,
                     std::function<void()> _nofunc, std::function<void()> _clfunc) {
  Bind();
  type_ = type;
  if (Node* n = no.get()) n->SetActive(type == 0);
  if (Node* c = cl.get()) c->SetActive(type == 2);
  if (Node* y = yes.get(); y && type != 0) y->localPosition.x = 0;
  if (txt) txt->text = str;
  yesfunc = std::move(_yesfunc);
  nofunc = std::move(_nofunc);
  clfunc = std::move(_clfunc);
}

// fn refers to a member of this dialog, so it is copied before closing, which may destroy the
// dialog and that member with it.
void HintUI::Answer(const std::function<void()>& fn) {
  if (answered_) return;
  answered_ = true;
  // Closed before the answer runs, so that an answer opening the next dialog is not closed with it.
  auto keep = fn;
  UIBase::Ins()->ClosePOPWin();
  if (keep) keep();
}

void HintUI::OnYes() { Answer(yesfunc); }
void HintUI::OnNo() { Answer(nofunc); }
void HintUI::OnClose() { Answer(clfunc); }

// Back takes the way out the type displays: "no", then "cl", and "yes" when it is the sole button.
void HintUI::OnBackAction() {
  if (type_ == 0) OnNo();
  else if (type_ == 2) OnClose();
  else OnYes();
}

}  // namespace unpark

/*
 * Builds the consent form from plain nodes and turns the player's taps into a purpose string. Show
 * lays out the panel and binds the buttons, which share one State holding the callback and the
 * purpose 1 switch. Agree, decline and save all end in Answer, which removes the window and then
 * passes the string on. Manage rearranges the same panel instead of answering.
 */
#include "services/standin/ConsentWindow.h"

#include <memory>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/I18NManager.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"

namespace unpark {
namespace {

// The length of each purpose string; ConsentStandIn's fixed answers have as many characters.
constexpr int kPurposes = 11;

Node* Box(Node* parent, const char* name, Vec2 size, Vec2 at, Color color) {
  Node* n = Node::Create(name, parent);
  auto* rt = n->AddComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->SetAnchoredPosition(at);
  auto* img = n->AddComponent<UIImage>();
  img->color = color;
  return n;
}

UIText* Label(Node* parent, const std::string& text, float size, bool wrap = false) {
  // The toggle's handler finds its label by this name, so the two must change together.
  Node* t = Node::Create("txt", parent);
  t->AddComponent<RectTransform>()->Stretch();
  auto* label = t->AddComponent<UIText>();
  label->text = text;
  label->fontSize = size;
  label->wrap = wrap;
  label->color = Color(0.1f, 0.1f, 0.12f, 1);
  return label;
}

std::string L(const char* key) { return I18NManager::Ins()->Localize(key); }

// Shared by the button handlers through a shared_ptr, so it lives as long as one of them holds it.
struct State {
  std::function<void(const std::string&)> answered;
  bool purposeOne = true;
};

void Answer(const std::shared_ptr<State>& s, const std::string& purposes) {
  UIBase* ui = UIBase::Ins();
  if (Node* canvas = ui->GetCurCanvas())
    if (Node* w = canvas->FindChild(ConsentWindow::kName)) w->Destroy();
  // Taken out and cleared before the call, so a second tap finds nothing to call. The window is
  // already removed by then, and the callback may open another.
  auto answered = std::move(s->answered);
  s->answered = nullptr;
  if (answered) answered(purposes);
}

Node* Button(Node* panel, const char* name, const std::string& text, Vec2 at, Color color, std::function<void()> fn) {
  Node* b = Box(panel, name, {420, 96}, at, color);
  UIText* t = Label(b, text, 38);
  t->color = Color(1, 1, 1, 1);
  NewButton::Bind(b, std::move(fn));
  return b;
}

}  // namespace

std::string ConsentWindow::Purposes(bool purposeOne, bool others) {
  // Agreeing gives eleven ones, declining eleven zeros, and managing with the switch off "0"
  // followed by ten ones.
  return std::string(1, purposeOne ? '1' : '0') + std::string(kPurposes - 1, others ? '1' : '0');
}

void ConsentWindow::Show(std::function<void(const std::string&)> answered) {
  UIBase* ui = UIBase::Ins();
  Node* canvas = ui->GetCurCanvas();
  if (!canvas) return;
  // Keeps one form on the canvas at a time.
  if (Node* old = canvas->FindChild(kName)) old->Destroy();
  auto s = std::make_shared<State>();
  s->answered = std::move(answered);
  // A dim layer over everything takes the touches meant for what lies under the form.
  Node* w = Node::Create(kName, canvas);
  w->AddComponent<RectTransform>()->Stretch();
  w->AddComponent<UIImage>()->color = Color(0, 0, 0, 0.6f);
  // Drawn last among its siblings, hence on top of them.
  w->SetAsLastSibling();
  Node* panel = Box(w, "panel", {620, 760}, {0, 0}, Color(0.97f, 0.97f, 0.95f, 1));
  Node* body = Box(panel, "body", {540, 300}, {0, 160}, Color(0.97f, 0.97f, 0.95f, 1));
  UIText* text = Label(body, L("consent_ask"), 34, true);
  // The three buttons sit 115 apart and are 96 high, which leaves 19 between them.
  Node* agree = Button(panel, "agreeBtn", L("consent_agree"), {0, -60}, Color(0.18f, 0.55f, 0.95f, 1),
                       [s] { Answer(s, Purposes(true, true)); });
  // Bound below, because its handler needs references to the other buttons, which do not all exist
  // yet.
  Node* manage = Button(panel, "manageBtn", L("consent_manage"), {0, -175}, Color(0.45f, 0.47f, 0.52f, 1), nullptr);
  Node* decline = Button(panel, "declineBtn", L("consent_decline"), {0, -290}, Color(0.45f, 0.47f, 0.52f, 1),
                         [s] { Answer(s, Purposes(false, false)); });
  // Manage: one switch for purpose 1 and a save button in place of the three answers.
  NodeRef textRef(text->node()), agreeRef(agree), manageRef(manage), declineRef(decline), panelRef(panel);
  NewButton::Bind(manage, [s, textRef, agreeRef, manageRef, declineRef, panelRef] {
    // Hidden, not destroyed: the manage button's own handler is still running.
    for (const NodeRef& r : {agreeRef, manageRef, declineRef})
      if (Node* n = r.get()) n->SetActive(false);
    if (Node* t = textRef.get()) t->GetComponent<UIText>()->text = L("consent_purpose1");
    Node* p = panelRef.get();
    if (!p) return;
    // Reads the switch on each call, so the same function gives the first text and the text after
    // each tap.
    auto label = [s] { return L(s->purposeOne ? "consent_on" : "consent_off"); };
    Node* toggle = Button(p, "purpose1Btn", label(), {0, -60}, Color(0.18f, 0.55f, 0.95f, 1), nullptr);
    NodeRef toggleRef(toggle);
    NewButton::Bind(toggle, [s, toggleRef, label] {
      // Flipped before label() is called, or the text would show the old state.
      s->purposeOne = !s->purposeOne;
      if (Node* t = toggleRef.get())
        if (Node* txt = t->FindChild("txt")) txt->GetComponent<UIText>()->text = label();
    });
    Button(p, "saveBtn", L("consent_save"), {0, -240}, Color(0.45f, 0.47f, 0.52f, 1),
           [s] { Answer(s, Purposes(s->purposeOne, true)); });
  });
}

}  // namespace unpark

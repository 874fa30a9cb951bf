#include "services/standin/StandInBanner.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "engine/World.h"
#include "framework/UIBase.h"

namespace unpark {
namespace {
constexpr const char* kName = "standin_banner";

// The in-level screen's bottom row sits in the banner's room; while the banner shows it is
// lifted above it, so no button is hidden under the ad.
struct Lift {
  NodeRef row;
  float by = 0;
};

void LiftBottomRow(bool up) {
  Lift& l = World::Current().Get<Lift>();
  if (Node* row = l.row.get()) {
    row->localPosition.y -= l.by;
    l.row = NodeRef();
    l.by = 0;
  }
  if (!up) return;
  Node* canvas = UIBase::Ins()->GetCurCanvas();
  Node* screen = canvas ? canvas->FindDeep("gameui") : nullptr;
  Node* row = screen ? screen->FindChild("bottom") : nullptr;
  if (!row) return;
  l.row = NodeRef(row);
  l.by = UIBase::Ins()->bannerHeight;
  row->localPosition.y += l.by;
}

Node* Strip(bool create) {
  UIBase* ui = UIBase::Ins();
  Node* canvas = ui->GetCurCanvas();
  if (!canvas) return nullptr;
  if (Node* n = canvas->FindChild(kName)) return n;
  if (!create) return nullptr;
  Node* n = Node::Create(kName, canvas);
  auto* rt = n->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 0};
  rt->pivot = {0.5f, 0};
  rt->sizeDelta = {0, ui->bannerHeight};
  rt->SetAnchoredPosition({0, 0});
  auto* img = n->AddComponent<UIImage>();
  img->color = Color(0.12f, 0.13f, 0.16f, 1);
  img->raycastTarget = true;  // a banner takes the touches that land on it
  Node* t = Node::Create("txt", n);
  t->AddComponent<RectTransform>()->Stretch();
  auto* text = t->AddComponent<UIText>();
  text->text = "Test ad";
  text->fontSize = 40;
  text->color = Color(0.85f, 0.87f, 0.9f, 1);
  return n;
}
}  // namespace

void StandInBanner::Show() {
  if (Node* n = Strip(true)) {
    n->SetActive(true);
    n->SetAsLastSibling();
  }
  LiftBottomRow(true);
  // The strip belongs to the scene's canvas: after a scene change it is put up again on the new one.
  UIBase::AddTime([] {
    Node* n = Strip(false);
    if (!n || !World::Current().Get<Lift>().row.get()) Show();
  }, 0.5f, UIBase::Ins(), "standin_banner_keep", false, false);
}

void StandInBanner::Hide() {
  UIBase::DelTime(UIBase::Ins(), "standin_banner_keep");
  if (Node* n = Strip(false)) n->SetActive(false);
  LiftBottomRow(false);
}

}  // namespace unpark

#include "engine/ui/UIHitTest.h"

#include <algorithm>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widgets.h"

namespace unpark {
namespace {

bool IsTarget(const Node* n) {
  if (auto* img = n->GetComponent<UIImage>(); img && img->raycastTarget) return true;
  if (auto* t = n->GetComponent<UIText>(); t && t->raycastTarget) return true;
  return false;
}

// Later siblings and children are drawn over earlier ones, so they are asked first.
Node* PickIn(Node* n, Vec2 p, const UIRect& parentRect) {
  if (!n->activeSelf()) return nullptr;
  UIRect r = parentRect;
  if (auto* c = n->GetComponent<Canvas>()) r = c->Rect();
  else if (auto* rt = n->GetComponent<RectTransform>()) r = rt->ComputeRect(parentRect);
  // A scroll view shows its content only inside itself, and takes hits only there.
  if (n->GetComponent<ScrollView>() && !r.Contains(p)) return nullptr;
  for (int i = n->childCount() - 1; i >= 0; --i)
    if (Node* hit = PickIn(n->child(i), p, r)) return hit;
  return IsTarget(n) && r.Contains(p) ? n : nullptr;
}

void CollectCanvases(Node* n, std::vector<Node*>& out) {
  if (!n->activeSelf()) return;
  if (n->GetComponent<Canvas>()) {
    out.push_back(n);
    return;
  }
  for (int i = 0; i < n->childCount(); ++i) CollectCanvases(n->child(i), out);
}

}  // namespace

Node* UIHitTest::PickUnder(Node* root, Vec2 screenPx) {
  if (!root || !root->activeInHierarchy()) return nullptr;
  Canvas* c = Canvas::Of(root);
  Vec2 p = c ? c->ScreenToCanvas(screenPx) : screenPx * (1.0f / Canvas::ScaleFactor());
  UIRect parentRect = RectTransform::RectOf(root->parent());
  if (!root->parent()) {
    Vec2 s = Canvas::CanvasSize();
    parentRect = {0, 0, s.x, s.y};
  }
  return PickIn(root, p, parentRect);
}

Node* UIHitTest::Pick(Vec2 screenPx) {
  std::vector<Node*> canvases;
  CollectCanvases(Scenes::Persistent().root(), canvases);
  CollectCanvases(Scenes::Active().root(), canvases);
  // Highest sort order first; among equals the later one is drawn on top.
  std::stable_sort(canvases.begin(), canvases.end(), [](Node* a, Node* b) {
    return a->GetComponent<Canvas>()->sortOrder < b->GetComponent<Canvas>()->sortOrder;
  });
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (Node* hit = PickUnder(*it, screenPx)) return hit;
  return nullptr;
}

}  // namespace unpark

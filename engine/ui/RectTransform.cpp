/*
 * Derives layout rects on demand by climbing from a node to its canvas and applying the anchors on
 * the way back down. No rect is stored, so a change to an anchor or to localPosition shows in the
 * next query, at the cost of a full climb each time.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Node.h"
#include "engine/ui/Canvas.h"

namespace unpark {

Vec2 RectTransform::anchoredPosition() const {
  if (!node()) return {};
  return {node()->localPosition.x, node()->localPosition.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  if (!node()) return;
  node()->localPosition.x = p.x;
  node()->localPosition.y = p.y;
}

// With the default anchors, pivot and size in a 1080 x 1920 parent at (0, 0), px is 540 and w is
// 100, so x comes out as 540 - 0.5 * 100 = 490.
UIRect RectTransform::ComputeRect(const UIRect& pr, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 sizeDelta, Vec2 pos) {
  float minX = pr.x + aMin.x * pr.w, maxX = pr.x + aMax.x * pr.w;
  float minY = pr.y + aMin.y * pr.h, maxY = pr.y + aMax.y * pr.h;
  float w = (maxX - minX) + sizeDelta.x;
  float h = (maxY - minY) + sizeDelta.y;
  // The pivot sits at the anchors' reference point (the pivot's fraction of the anchor span) plus
  // the anchored position.
  float px = minX + (maxX - minX) * pivot.x + pos.x;
  float py = minY + (maxY - minY) * pivot.y + pos.y;
  return {px - pivot.x * w, py - pivot.y * h, w, h};
}

UIRect RectTransform::ComputeRect(const UIRect& parentRect) const {
  return ComputeRect(parentRect, anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition());
}

UIRect RectTransform::RectOf(const Node* n) {
  if (!n) return {0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
  // A canvas ends the climb, even a nested one.
  if (auto* c = n->GetComponent<Canvas>()) return c->Rect();
  UIRect parent = RectOf(n->parent());
  auto* rt = n->GetComponent<RectTransform>();
  return rt ? rt->ComputeRect(parent) : parent;
}

UIRect RectTransform::WorldRect() const { return RectOf(node()); }

Vec2 RectTransform::PivotPoint() const {
  UIRect r = WorldRect();
  return {r.x + pivot.x * r.w, r.y + pivot.y * r.h};
}

Vec2 RectTransform::size() const {
  UIRect r = WorldRect();
  return {r.w, r.h};
}

}  // namespace unpark

#pragma once
// Where a widget sits in its parent: anchors as fractions of the parent's rect, a pivot as a
// fraction of its own, a size delta added to the anchors' span, and an anchored position - the
// offset of its pivot from the anchors' reference point. The anchored position IS the node's
// localPosition x/y (z unused), so tweens that move nodes move widgets; the node's localScale and
// localRotation are drawn about the pivot and do not change the layout rect.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Rect.h"

namespace unpark {

class Node;

class RectTransform final : public CopyableComponent<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);

  // This widget's rect given its parent's rect, both in canvas units.
  UIRect ComputeRect(const UIRect& parentRect) const;
  static UIRect ComputeRect(const UIRect& parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta,
                            Vec2 anchoredPosition);
  // The rect in canvas units, walking up to the nearest Canvas (a node without a RectTransform
  // passes its parent's rect through). Without a canvas above, the top rect is 1080 x 1920.
  UIRect WorldRect() const;
  // The same for any node (a canvas gives its own rect; null gives the reference rect).
  static UIRect RectOf(const Node* n);
  // The pivot's point in canvas units.
  Vec2 PivotPoint() const;
  // Size of the rect (the parent's span times the anchor spread plus the size delta).
  Vec2 size() const;

  // Stretch to fill the parent.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
  }
  std::string TypeName() const override { return "RectTransform"; }
};

}  // namespace unpark

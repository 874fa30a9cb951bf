#include "framework/ui/UiModels.h"

#include "engine/Node.h"
#include "engine/model/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

namespace unpark::uimodels {

namespace {

UIImage* FlatImage(Node* n, Vec2 size, const std::string& sprite, Color tint) {
  n->GetOrAddComponent<RectTransform>()->sizeDelta = size;
  auto* img = n->GetOrAddComponent<UIImage>();
  img->sprite = sprite;
  img->color = tint;
  img->raycastTarget = false;  // a picture over the board never takes the flick
  return img;
}

void DressMeshes(Node* n, const std::string& sprite, float grow) {
  for (int i = 0; i < n->childCount(); ++i) {
    Node* c = n->child(i);
    if (auto* mesh = c->GetComponent<MeshRenderer>()) FlatImage(c, Vec2{mesh->size.x, mesh->size.y} * grow, sprite, mesh->color);
    DressMeshes(c, sprite, grow);
  }
}

}  // namespace

void DressFace(Node* face, const std::string& name, float size) {
  if (face) FlatImage(face, {size, size}, kFaceSprites + name, Color{});
}

void DressFlat(Node* model, float unitsPerMetre, const std::string& sprite, float grow) {
  if (!model) return;
  // A zero-size rect at the anchor: the children's metres, scaled, are canvas offsets from it.
  model->GetOrAddComponent<RectTransform>()->sizeDelta = {0, 0};
  model->localScale = Vec3{1, 1, 1} * unitsPerMetre;
  DressMeshes(model, sprite, grow);
}

void CentreOn(Node* model, const Node* widget) {
  auto* rt = model ? model->GetComponent<RectTransform>() : nullptr;
  const auto* w = widget ? widget->GetComponent<RectTransform>() : nullptr;
  if (!rt || !w) return;
  rt->anchorMin = w->anchorMin;
  rt->anchorMax = w->anchorMax;
  // The widget's pivot need not be its centre: shift by the pivot's offset from it.
  const Vec2 size = w->size();
  rt->SetAnchoredPosition(w->anchoredPosition() + Vec2{(0.5f - w->pivot.x) * size.x, (0.5f - w->pivot.y) * size.y});
}

}  // namespace unpark::uimodels

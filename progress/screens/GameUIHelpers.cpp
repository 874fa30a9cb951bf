/*
 * Null-tolerant helpers that the level and home screens use to read and write widgets, so a
 * template that lacks a node costs nothing but the missing effect. Writers return early on a null
 * node or absent component, and readers give back an empty text, 0 or false. The group fades walk
 * the whole subtree on each call and keep no state.
 */
#include "progress/screens/GameUIHelpers.h"

#include "engine/AssetPath.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/I18NManager.h"

namespace unpark::gameui {

void SetText(Node* n, const std::string& text) {
  if (!n) return;
  if (auto* t = n->GetComponent<UIText>()) t->text = text;
}

void SetTxt(Node* n, const std::string& text) {
  if (!n) return;
  Node* t = n->FindChild("txt");
  SetText(t ? t : n, text);
}

// The node's own text wins here and "txt" is the fallback, the reverse of SetTxt, so the two can
// touch different texts on a node that has both.
std::string GetText(Node* n) {
  if (!n) return "";
  auto* t = n->GetComponent<UIText>();
  if (!t)
    if (Node* c = n->FindChild("txt")) t = c->GetComponent<UIText>();
  return t ? t->text : "";
}

void SetFill(Node* n, float amount) {
  if (!n) return;
  if (auto* f = n->GetComponent<UIFillImage>()) f->SetAmount(amount);
}

float GetFill(Node* n) {
  auto* f = n ? n->GetComponent<UIFillImage>() : nullptr;
  return f ? f->amount : 0;
}

void Show(Node* n, bool on) {
  if (n) n->SetActive(on);
}

bool Shown(Node* n) { return n && n->activeSelf(); }

void SetGroupAlpha(Node* n, float alpha) {
  if (!n) return;
  std::vector<UIImage*> images;
  n->GetComponentsInChildren(images);
  for (UIImage* i : images) i->alpha = alpha;
  std::vector<UIFillImage*> fills;
  n->GetComponentsInChildren(fills);
  for (UIFillImage* f : fills) f->alpha = alpha;
  std::vector<UIText*> texts;
  n->GetComponentsInChildren(texts);
  for (UIText* t : texts) t->alpha = alpha;
}

// Reads one sample, not an average: the first image, else the first text, else 1 for a group with
// neither. It matches the whole group only after SetGroupAlpha has made it uniform.
float GroupAlpha(Node* n) {
  if (!n) return 0;
  std::vector<UIImage*> images;
  n->GetComponentsInChildren(images);
  if (!images.empty()) return images.front()->alpha;
  std::vector<UIText*> texts;
  n->GetComponentsInChildren(texts);
  return texts.empty() ? 1 : texts.front()->alpha;
}

std::string L(const std::string& key) {
  I18NManager* i = I18NManager::Existing();
  if (!i || !i->IsLoaded()) return key;
  std::string s = i->Localize(key);
  return s.empty() ? key : s;
}

bool HasTemplate(const std::string& path) { return AssetPath::ResolveText(path).has_value(); }

Vec3 CanvasCentred(const Node* widget) {
  if (!widget) return {};
  auto* rt = widget->GetComponent<RectTransform>();
  Vec2 p = rt ? rt->PivotPoint() : RectTransform::RectOf(widget).center();
  // The topmost ancestor stands for the canvas, so the widget must already be attached to it.
  const Node* top = widget;
  while (top->parent()) top = top->parent();
  Vec2 c = RectTransform::RectOf(top).center();
  return {p.x - c.x, p.y - c.y, 0};
}

void Wiggle(Node* n, std::function<void()> func) {
  if (!n) return;
  Sequence s;
  for (float z : {25.0f, -25.0f, 25.0f, 0.0f}) s.Append(Tween::LocalRotate(n, {0, 0, z}, 0.2f));
  s.AppendCallback([func] {
    if (func) func();
  });
}

}  // namespace unpark::gameui

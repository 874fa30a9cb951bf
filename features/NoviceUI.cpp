#include "features/NoviceUI.h"

#include "engine/AssetPath.h"
#include "engine/Effects.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviourRegistry.h"
#include "engine/ui/Widgets.h"
#include "framework/UIBase.h"

namespace unpark {

namespace {
constexpr const char* kFingerEff = "eff/shouzhi/shouzhi";

void SetSize(Node* n, Vec2 s) {
  if (auto* rt = n ? n->GetComponent<RectTransform>() : nullptr) rt->sizeDelta = s;
}
Vec2 SizeOf(const Node* n) {
  auto* rt = n ? n->GetComponent<RectTransform>() : nullptr;
  return rt ? rt->sizeDelta : Vec2{};
}
}  // namespace

void NoviceUI::RegisterBehaviour() {
  UIBehaviourRegistry::Register(kTypeName, [] { return std::make_unique<NoviceUI>(); });
}

void NoviceUI::_Find() {
  if (mask) return;
  Node* n = node();
  for (int i = 0; i < 5; ++i) bgs[size_t(i)] = n->FindDeep("bg" + std::to_string(i));
  mask = n->FindDeep("mask");
  finger = n->FindDeep("finger");
}

void NoviceUI::Start() { _Find(); }

void NoviceUI::Update(float) {
  // A level that times out can close the window under the hole; the hole must not stay behind.
  if (hasTarget && (!target || !target->activeInHierarchy())) node()->Destroy();
}

void NoviceUI::PlaceHole(Vec3 p, Vec2 hole) {
  UIBase* ui = UIBase::Ins();
  if (Node* frame = bgs[0].get()) {
    frame->SetActive(true);
    frame->localPosition = p;
    SetSize(frame, hole);
  }
  const float hw = hole.x / 2, hh = hole.y / 2;
  // Each panel reaches a unit over the edge it shares with the next, so no seam shows between them.
  constexpr float o = 1;
  const Vec3 corners[4] = {{p.x - hw - o, p.y + hh, 0}, {p.x + hw, p.y + hh + o, 0}, {p.x + hw + o, p.y - hh, 0},
                           {p.x - hw, p.y - hh - o, 0}};
  for (int i = 0; i < 4; ++i)
    if (Node* panel = bgs[size_t(i + 1)].get()) {
      panel->SetActive(true);
      SetSize(panel, {float(ui->uiwidth), float(ui->uiheight)});
      panel->localPosition = corners[i];
    }
}

void NoviceUI::Init(const std::string& path, Vec3 wpos, Vec2 size, float scale, int handType) {
  _Find();
  UIBase* ui = UIBase::Ins();
  const bool own = size.x * size.x + size.y * size.y < 1e-10f;
  CompRef<NoviceUI> self(this);
  ui->LoadSprite(path, [self, path, wpos, size, scale, own](std::shared_ptr<const SpriteAsset> sprite) {
    NoviceUI* s = self.get();
    if (!s) return;
    Node* m = s->mask.get();
    Vec2 hole = own ? (sprite ? sprite->size : SizeOf(m)) : Vec2{size.x - 10, size.y - 2};
    if (m) {
      // A picture that cannot be found still names what was asked for (it draws as its tint).
      if (auto* im = m->GetComponent<UIImage>()) im->sprite = sprite ? sprite->name : path;
      SetSize(m, hole);
      m->SetActive(true);
      m->localPosition = wpos;
      m->localScale = {scale, scale, 1};
    }
    s->PlaceHole(wpos, {hole.x * scale, hole.y * scale});
  }, this);

  Node* f = finger.get();
  const float bob = 10 * ui->scaleFactor;
  // The finger effect is optional art: without it the finger sprite points instead.
  if (handType == 1 && AssetPath::ResolveText(kFingerEff))
    if (Node* eff = Effects::SpawnLocal(kFingerEff, node())) {
      if (f) f->SetActive(false);
      eff->localPosition = {wpos.x, wpos.y + bob, wpos.z};
      return;
    }
  // Without the effect (or with hand type 0) the finger points and bobs.
  if (!f) return;
  f->SetActive(true);
  f->localPosition = wpos;
  Sequence s;
  s.Append(Tween::LocalMove(f, {wpos.x, wpos.y - bob, wpos.z}, 0.6f))
      .Append(Tween::LocalMove(f, wpos, 0.6f))
      .SetLoops(-1);
}

}  // namespace unpark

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
  const float w = float(ui->uiwidth), h = float(ui->uiheight);
  // Bands above and below the hole span the whole width, the pieces beside it only its height:
  // the panels meet edge to edge and never overlap (an overlap of the dim shows as a dark seam).
  struct Panel {
    Vec3 at;  // the corner the template's pivot names
    Vec2 size;
  };
  const Panel panels[4] = {{{-w, p.y + hh, 0}, {2 * w, h}},        // bg1, lower left: above
                           {{p.x + hw, p.y + hh, 0}, {w, hole.y}},  // bg2, upper left: right
                           {{w, p.y - hh, 0}, {2 * w, h}},          // bg3, upper right: below
                           {{p.x - hw, p.y - hh, 0}, {w, hole.y}}};  // bg4, lower right: left
  for (int i = 0; i < 4; ++i)
    if (Node* panel = bgs[size_t(i + 1)].get()) {
      panel->SetActive(true);
      SetSize(panel, panels[i].size);
      panel->localPosition = panels[i].at;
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

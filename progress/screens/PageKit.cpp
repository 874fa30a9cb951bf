/*
 * Helpers without state of their own: each works on the nodes it is given and does nothing, or
 * returns an empty value, when the node it needs is null. The geometry calls go through Pos, Size
 * and their setters, so StackRows and FitHeader share one way of reading and writing a rect. Work
 * that ends later, a sprite load or the stamp's fade, holds a NodeRef instead of a pointer,
 * because the node may be destroyed before then.
 */
#include "progress/screens/PageKit.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/I18NManager.h"
#include "framework/UIBase.h"
#include "framework/ui/NewButton.h"
#include "progress/rules/SignRules.h"
#include "progress/screens/GameUIHelpers.h"

namespace unpark::pagekit {

Node* CloneRow(const Node* preItem, Node* parent) {
  if (!preItem || !parent) return nullptr;
  Node* row = preItem->Instantiate(parent);
  if (row) row->SetActive(true);
  return row;
}

void Unbind(Node* n) {
  if (auto* b = n ? n->GetComponent<NewButton>() : nullptr) b->onClick.RemoveAllListeners();
}

Vec2 Pos(const Node* n) { return n ? Vec2{n->localPosition.x, n->localPosition.y} : Vec2{}; }

void SetPos(Node* n, Vec2 p) {
  if (n) n->localPosition = {p.x, p.y, n->localPosition.z};
}

Vec2 Size(const Node* n) {
  auto* rt = n ? n->GetComponent<RectTransform>() : nullptr;
  return rt ? rt->sizeDelta : Vec2{};
}

void SetSize(Node* n, Vec2 s) {
  if (auto* rt = n ? n->GetComponent<RectTransform>() : nullptr) rt->sizeDelta = s;
}

void SetSprite(Node* n, const std::string& path, Vec2 size) {
  auto* im = n ? n->GetComponent<UIImage>() : nullptr;
  if (!im) return;
  NodeRef ref(n);
  // The size is applied in the load's callback, after the sprite has arrived. One side above zero
  // is enough for both to be written, so {100, 0} sets the height to 0.
  UIBase::Ins()->LoadSprite(path, im, [ref, size](UIImage*) {
    if (Node* m = ref.get(); m && (size.x > 0 || size.y > 0)) SetSize(m, size);
  });
}

void TurnGlows(Node* root, float degrees) {
  if (!root || !root->activeInHierarchy()) return;
  for (int i = 0; i < root->childCount(); ++i) {
    Node* c = root->child(i);
    if (!c->activeSelf()) continue;
    // The walk stops at a glow: what hangs under it turns along with it and would turn twice
    // otherwise. The angle wraps at a full turn, so 350 plus 20 becomes 10.
    if (c->name == "glow") {
      Vec3 e = c->localRotation.ToEuler();
      c->SetLocalEulerAngles({0, 0, std::fmod(e.z + degrees, 360.0f)});
    } else {
      TurnGlows(c, degrees);
    }
  }
}

void StackRows(Node* content, float step, float firstY) {
  if (!content) return;
  // Hidden rows take no slot. With step 100 and firstY -20, two shown rows land at -70 and -170
  // and the sheet becomes 220 high.
  int shown = 0;
  for (int i = 0; i < content->childCount(); ++i) {
    Node* c = content->child(i);
    if (!c->activeSelf()) continue;
    // Rows hang from the sheet's top edge, so the sheet can grow downwards.
    if (auto* rt = c->GetComponent<RectTransform>()) rt->SetAnchoredPosition({0, firstY - step * (float(shown) + 0.5f)});
    ++shown;
  }
  Vec2 s = Size(content);
  SetSize(content, {s.x, -firstY + step * float(shown)});
}

float FitHeader(Node* top) {
  if (!top) return 0;
  UIBase* ui = UIBase::Ins();
  ui->ToAdaptations({top}, {}, {}, {}, {});
  // Read after ToAdaptations, which moves the header; the banner is taken off that new place.
  Vec2 p = Pos(top);
  p.y -= ui->bannerHeight;
  // On a screen wider than a phone's the fitting moves the header down; it stays at the top
  // (below the safe area) instead, so the list gets the room.
  const float safe = std::max(0.0f, (float(Screen::height()) - Screen::safeArea().h) / 3.3f);
  // With y up from the centre, a 2000-high canvas, a banner of 100, a header of 200 and no unsafe
  // strip give 1000 - 100 - 100 = 800. The max below can raise the header to this height but never
  // lowers it.
  const float highest = ui->uiheight / 2.0f - ui->bannerHeight - Size(top).y / 2 - safe;
  p.y = std::max(p.y, highest);
  SetPos(top, p);
  return p.y;
}

void Stamp(Node* stamp, Node* at, float fromScale, float in, float bump, float bumpTime, std::function<void()> done) {
  if (!stamp) {
    // Without a stamp the caller's next step still has to run, so done is called at once.
    if (done) done();
    return;
  }
  if (at) {
    Vec3 w = at->position();
    stamp->SetPosition(w);
  }
  stamp->SetActive(true);
  stamp->localScale = {fromScale, fromScale, fromScale};
  gameui::SetGroupAlpha(stamp, 0.5f);
  NodeRef ref(stamp);
  Sequence s;
  // Join runs the fade alongside the shrink, so the whole takes in + 2 * bumpTime: 0.3 and 0.1
  // make 0.5 seconds before done.
  s.Append(Tween::Scale(stamp, 1.0f, in))
      .Join(Tween::To([ref](float a) { gameui::SetGroupAlpha(ref.get(), a); }, 0.5f, 1.0f, in).SetLink(stamp))
      .Append(Tween::Scale(stamp, bump, bumpTime))
      .Append(Tween::Scale(stamp, 1.0f, bumpTime))
      .AppendCallback([done] {
        if (done) done();
      });
  s.Play();
}

std::string LF(const std::string& key, const std::string& arg) {
  I18NManager* i = I18NManager::Existing();
  if (!i || !i->IsLoaded()) return key + " " + arg;
  std::string s = i->Localize(key, {arg});
  // A key the table answers with an empty text gets the same fallback as a missing table.
  return s.empty() ? key + " " + arg : s;
}

namespace {
void LocalizeUnder(Node* n, const std::string& name, const std::string& text) {
  for (int i = 0; i < n->childCount(); ++i) {
    Node* c = n->child(i);
    if (c->name == name) gameui::SetTxt(c, text);
    // The search goes on below a match too, so nested nodes of the same name also get the text.
    LocalizeUnder(c, name, text);
  }
}
}  // namespace

void LocalizeTexts(Node* root, std::initializer_list<std::pair<const char*, const char*>> nameKeys) {
  if (!root) return;
  for (const auto& [name, key] : nameKeys) LocalizeUnder(root, name, gameui::L(key));
}

std::string CoinIcon(int coins) { return "gameres/common/coins" + std::to_string(rules::CoinIconSize(coins)); }

}  // namespace unpark::pagekit

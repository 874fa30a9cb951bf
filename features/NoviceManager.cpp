/*
 * Runs the tutorial's steps from local events and the player record. IsNovice works out whether a
 * step is pending from the stored numbers, the mode and the level. OnNovice turns a step's phases
 * into showing or closing the overlay, and its end into a stored number and a "syncdata" event.
 */
#include "features/NoviceManager.h"

#include "engine/Input.h"
#include "features/BoxNoviceUI.h"
#include "features/NoviceUI.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "progress/record/UserData.h"

namespace unpark {

namespace {
void MarkDone(int32_t type) {
  UserData* u = UserData::user.get();
  if (!u) return;
  u->novices.Add(type);
  LocalEvent::Send("syncdata");
}
}  // namespace

void NoviceManager::Init() {
  LocalEvent::On(
      "novice", "NoviceManager::OnNovice",
      [this](int type, std::string subtype, Vec3 where, Vec2 size) { OnNovice(type, subtype, where, size); }, this);
  LocalEvent::On("open_boxnovice", "NoviceManager::OpenBoxNovice", [] { BoxNoviceUI::Open(); }, this);
}

bool NoviceManager::IsNovice(int32_t type) const {
  const UserData* u = UserData::user.get();
  // Without a record no step is pending, so callers need no check of their own.
  if (!u || type < onvice_gamelv1 || type > onvice_home1 || u->novices.Contains(type)) return false;
  bool ordinary = u->emlvt == EmLvType::ORDINARY;
  switch (type) {
    // lv counts from 0 here: onvice_gamelv3 is pending at lv 2.
    case onvice_gamelv1: return ordinary && u->lv == 0;
    case onvice_gamelv2: return ordinary && u->lv == 1;
    case onvice_gamelv3: return ordinary && u->lv == 2;
    case onvice_difficulty: return ordinary && u->lv == 9;
    case onvice_slot: return ordinary;
    case onvice_skin: return ordinary && u->lv == 5;
    default: return true;  // the two home steps, in any mode
  }
}

float NoviceManager::Aspect() {
  float w = float(Screen::width()), h = float(Screen::height());
  // A width of 0 gives 16:9, about 1.78, which is above both limits in OnNovice and so picks the
  // largest scale.
  return w > 0 ? h / w : 16.0f / 9.0f;
}

void NoviceManager::OnNovice(int32_t type, const std::string& subtype, Vec3 where, Vec2 size) {
  if (type < onvice_gamelv1 || type > onvice_home1) return;
  const float a = Aspect();
  if (subtype == "start") {
    // A hole of the target's own drawn size needs no guess from the screen's shape.
    const bool sized = size.x > 0 && size.y > 0;
    // Without a size, a 4:3 screen (1.33) gets 0.75, 16:10 (1.6) gets 0.88 and 16:9 gets 1.
    if (type == onvice_slot)
      ShowNoviceUI("gameres/frame12", where, size, sized ? 1 : a < 1.45f ? 0.75f : a < 1.71f ? 0.88f : 1, 1);
    if (type == onvice_home) ShowNoviceUI("gameres/home/ground2", where, {}, 1, 1);
    if (type == onvice_home1) ShowNoviceUI("gameres/circle2", where, size, a < 1.45f ? 0.6f : 0.75f, 1);
    return;
  }
  if (subtype == "one") {
    if (type == onvice_home) {
      // The first overlay goes before the next is asked for: both carry the same name, and a close
      // destroys only the one FindChild returns.
      CloseNoviceUI();
      ShowNoviceUI("gameres/frame4", where, size, a < 1.45f ? 0.8f : 1, 1);
    }
    return;
  }
  if (subtype != "end") return;
  // The other steps show no overlay from here, so their end is only recorded.
  if (type == onvice_slot || type == onvice_home || type == onvice_home1) CloseNoviceUI();
  MarkDone(type);
}

void NoviceManager::ShowNoviceUI(const std::string& path, Vec3 wpos, Vec2 size, float scale, int handType) {
  UIBase* ui = UIBase::Ins();
  // The window in front is what the hole points into: the pop-up, else the sliding page.
  NodeRef target(ui->GetCurPOPContent() ? ui->GetCurPOPContent() : ui->GetCurMoveContent());
  // The target is fixed at the call, but the root is looked up when the prefab arrives, as the UI
  // may have changed by then.
  ui->LoadAsync<Prefab>(NoviceUI::kTemplate, [path, wpos, size, scale, handType, target](std::shared_ptr<const Prefab> p) {
    UIBase* u = UIBase::Ins();
    Node* root = u->GetCurUI();
    if (!p || !root) return;
    Node* n = p->Instantiate(root);
    if (!n) return;
    n->name = kOverlayName;
    auto* overlay = n->GetComponent<NoviceUI>();
    if (!overlay) return;
    // Tells "never had a window" from "its window is gone": NoviceUI::Update destroys the overlay
    // only in the second case.
    overlay->hasTarget = static_cast<bool>(target.handle());
    overlay->target = target;
    overlay->Init(path, wpos, size, scale, handType);
  });
}

void NoviceManager::CloseNoviceUI() {
  if (Node* root = UIBase::Ins()->GetCurUI())
    if (Node* n = root->FindChild(kOverlayName)) n->Destroy();
}

void NoviceManager::ActiveNoviceUI(bool on) {
  if (Node* root = UIBase::Ins()->GetCurUI())
    if (Node* n = root->FindChild(kOverlayName)) n->SetActive(on);
}

}  // namespace unpark

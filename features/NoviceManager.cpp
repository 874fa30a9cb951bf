#include "features/NoviceManager.h"

#include "engine/Math.h"
#include "framework/LocalEvent.h"
#include "progress/record/UserData.h"

namespace unpark {

void NoviceManager::Init() {
  LocalEvent::On(
      "novice", "NoviceManager::OnNovice",
      [this](int type, std::string subtype, Vec3, Vec2) { OnNovice(type, subtype); }, this);
}

bool NoviceManager::IsNovice(int32_t type) const {
  const UserData* u = UserData::user.get();
  if (!u || type < onvice_gamelv1 || type > onvice_home1 || u->novices.Contains(type)) return false;
  bool ordinary = u->emlvt == EmLvType::ORDINARY;
  switch (type) {
    case onvice_gamelv1: return ordinary && u->lv == 0;
    case onvice_gamelv2: return ordinary && u->lv == 1;
    case onvice_gamelv3: return ordinary && u->lv == 2;
    case onvice_difficulty: return ordinary && u->lv == 9;
    case onvice_slot: return ordinary;
    case onvice_skin: return ordinary && u->lv == 5;
    default: return true;  // the two home steps, in any mode
  }
}

void NoviceManager::OnNovice(int32_t type, const std::string& subtype) {
  if (subtype != "end" || type < onvice_gamelv1 || type > onvice_home1) return;
  UserData* u = UserData::user.get();
  if (!u) return;
  u->novices.Add(type);
  LocalEvent::Send("syncdata");
}

}  // namespace unpark

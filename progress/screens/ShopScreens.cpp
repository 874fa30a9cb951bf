/*
 * Small helpers shared by the shop's pages: access to the record and tables, the save request,
 * icon paths and page fitting. They hold no state of their own, so User may return null and its
 * callers must test it.
 */
#include "progress/screens/ShopScreens.h"

#include "engine/Node.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "framework/LocalEvent.h"
#include "framework/UIBase.h"
#include "progress/record/UserData.h"
#include "progress/screens/GameUIHelpers.h"
#include "progress/screens/HomeUI.h"
#include "progress/screens/SkinUI.h"
#include "progress/screens/SlotUI.h"
#include "tables/CsvManager.h"

namespace unpark::shopui {

UserData* User() { return UserData::user.get(); }
const CsvManager& Tables() { return CsvManager::Ins(); }
void Saved() { LocalEvent::Send("syncdata"); }
void NotEnoughCoins() { UIBase::Ins()->ShowHintTxt(gameui::L("not_enough_coins")); }
std::string SkinIcon(int skinId) { return "gameres/skin/" + std::to_string(skinId); }

void SetSprite(Node* n, const std::string& sprite) {
  if (auto* img = n ? n->GetComponent<UIImage>() : nullptr) img->sprite = sprite;
}

void FitPage(Node* page) {
  auto* rt = page ? page->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  float banner = UIBase::Ins()->bannerHeight;
  rt->Stretch();
  // With a centred pivot and a banner of 100, the page becomes 100 shorter and moves down 50: its
  // top edge drops by 100 and its bottom edge stays put.
  rt->sizeDelta = {0, -banner};
  page->localPosition.y = -banner / 2;
}

void RegisterShopScreens() {
  SkinUI::RegisterBehaviour();
  SlotUI::RegisterBehaviour();
  RegisterHomeScreens();
}

}  // namespace unpark::shopui

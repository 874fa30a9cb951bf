#pragma once
// What the skin shop, slot machine and home city screens share: the record, the tutorial steps
// they watch, the "too few coins" hint and the skin icons' sprite paths.
#include <cstdint>
#include <string>

namespace unpark {

class CsvManager;
class Node;
class UserData;

namespace shopui {

constexpr int32_t kNoviceSlot = 4, kNoviceSkin = 5, kNoviceHome = 6, kNoviceHome1 = 7;

UserData* User();
const CsvManager& Tables();
// "syncdata": the record changed and is saved within the save period.
void Saved();
void NotEnoughCoins();
std::string SkinIcon(int skinId);
// Sets the node's image sprite (its tint kept), or does nothing without an image.
void SetSprite(Node* n, const std::string& sprite);
// Fits a sliding page to what the player sees: the page slot reaches up behind the banner strip's
// height, so the page keeps below it.
void FitPage(Node* page);
// Registers the three screens' behaviours with the template registry.
void RegisterShopScreens();

}  // namespace shopui
}  // namespace unpark

/*
 * Works out the piece bar's move once, in Open, and stores the result through Keep, where `kept`
 * stops a second store. Open itself keeps a whole skin, while a single piece waits for Answer.
 */
#include "progress/rules/SkinRewardRules.h"

#include <algorithm>

#include "progress/record/UserData.h"

namespace unpark::rules {

SkinReward SkinReward::Open(UserData* u, int skinId, int rarity, int from) {
  SkinReward r;
  r.skinId = skinId;
  r.rarity = rarity;
  r.from = from;
  r.need = PiecesFor(rarity);
  // A skin already complete is shown one piece short, so the bar still moves.
  r.before = std::min(std::max(0, u ? u->GetSkinPiece(skinId) : 0), r.need - 1);
  // At rarity 1, with 1 of 3 pieces held, a single piece moves the bar to 2 and a whole skin to 3.
  r.after = from == 0 ? r.before + 1 : r.need;
  if (u && from == 1) r.Keep(*u);
  return r;
}

bool SkinReward::Keep(UserData& u) {
  if (kept) return false;
  kept = true;
  if (rarity != 0 && !Complete()) {
    u.AddSkinPiece(skinId, after);
    return true;
  }
  u.AddSkin(skinId);
  if (rarity != 0) u.RemoveSkinPiece(skinId);
  return true;
}

bool SkinReward::Answer(UserData& u, bool wear) {
  const bool keptNow = from == 0 && Keep(u);
  if (wear) {
    u.RemoveNewMark(skinId);
    u.SetCurSkin(skinId);
  }
  return keptNow;
}

}  // namespace unpark::rules

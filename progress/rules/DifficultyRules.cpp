/*
 * Reads a challenge entry's state from the record on each call, and both buying and playing test
 * that state before they change anything. Row ids count from 1, while stars and `lv` use id - 1.
 * Playing overwrites `lv`, so leaving takes the player's place back from `ordinarylv`.
 */
#include "progress/rules/DifficultyRules.h"

#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "tables/TableRecords.h"

namespace unpark::rules {

ChallengeEntry ChallengeEntryOf(const UserData& u, const TDifficultyLv& row, int32_t* stars) {
  // `ordinarylv` counts from 0, hence the + 1: an unlockLevel of 10 is reached at ordinarylv 9.
  // `stars` is left unwritten on this return.
  if (u.ordinarylv + 1 < row.unlockLevel) return ChallengeEntry::Reach;
  int32_t s = u.GetDifficultyStar(row.id - 1);
  if (stars) *stars = s;
  // Negative stars mean not bought yet, 0 means bought but not won.
  if (s < 0) return ChallengeEntry::Locked;
  return s == 0 ? ChallengeEntry::Play : ChallengeEntry::Won;
}

std::vector<std::shared_ptr<const TDifficultyLv>> OfferedChallenges(
    const std::vector<std::shared_ptr<const TDifficultyLv>>& rows, int mapCount) {
  std::vector<std::shared_ptr<const TDifficultyLv>> out;
  for (const auto& r : rows)
    if (r && r->id >= 1 && (mapCount < 0 || r->id <= mapCount)) out.push_back(r);
  return out;
}

bool UnlockChallenge(UserData& u, const TDifficultyLv& row) {
  if (ChallengeEntryOf(u, row) != ChallengeEntry::Locked) return false;
  if (!Wallet::Spend(Currency::Coin, row.unlockCoin, "unlock_challenge")) return false;
  u.UnLookDifficulty(row.id - 1);
  return true;
}

bool PlayChallenge(UserData& u, const TDifficultyLv& row) {
  auto e = ChallengeEntryOf(u, row);
  if (e != ChallengeEntry::Play && e != ChallengeEntry::Won) return false;
  u.emlvt = EmLvType::DIFFICULTY;
  u.lv = row.id - 1;
  return true;
}

bool LeaveChallengeList(UserData& u) {
  if (u.emlvt == EmLvType::ORDINARY) return false;
  u.emlvt = EmLvType::ORDINARY;
  u.lv = u.ordinarylv;
  return true;
}

}  // namespace unpark::rules

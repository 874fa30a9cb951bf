#pragma once
// The challenge list on the record: each entry's state, unlocking with coins, playing and leaving.
// Entry n (the row's id, from 1) is challenge level n - 1. Every change of level here is saved by
// the caller ("syncdata") before the level starts, so a kill resumes where the player went.
#include <cstdint>
#include <memory>
#include <vector>

namespace unpark {

class UserData;
struct TDifficultyLv;

namespace rules {

enum class ChallengeEntry { Reach, Locked, Play, Won };
// Reach: the ordinary level to reach is still ahead; Locked: can be bought; Play: unlocked, not
// won; Won: `stars` (1 to 3) set.
ChallengeEntry ChallengeEntryOf(const UserData& u, const TDifficultyLv& row, int32_t* stars = nullptr);

// The rows the list offers: those with a challenge map (`mapCount` challenge maps; negative:
// unknown, every row is offered).
std::vector<std::shared_ptr<const TDifficultyLv>> OfferedChallenges(
    const std::vector<std::shared_ptr<const TDifficultyLv>>& rows, int mapCount);

// Buys a locked entry with exactly its price. False (nothing changes) when it is not locked or the
// coins are short.
bool UnlockChallenge(UserData& u, const TDifficultyLv& row);

// Play or restart entry n: the record's level becomes challenge n - 1. False when it cannot be
// played (not unlocked).
bool PlayChallenge(UserData& u, const TDifficultyLv& row);

// Leaving the list: a challenge in progress gives way to the ordinary level. True when the level
// changed.
bool LeaveChallengeList(UserData& u);

}  // namespace rules
}  // namespace unpark

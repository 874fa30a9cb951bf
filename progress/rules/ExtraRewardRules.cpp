/*
 * Derives chest states, bar fill and payouts from a score and a set of claimed ids that each track
 * keeps on the record. A chest's state is not stored: its id is looked up in the set first, then
 * the score is compared with its target. OpenChest goes through the same test, marks the id,
 * restarts a finished task track, and only then grants the skin and credits the wallet.
 */
#include "progress/rules/ExtraRewardRules.h"

#include <algorithm>

#include "framework/Amounts.h"
#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "progress/rules/SkinRewardRules.h"
#include "tables/TableRecords.h"

namespace unpark::rules {

namespace {
OrderedSet<int32_t>& Claimed(UserData& u, Track t) {
  return t == Track::Task ? u.taskExtraReward : u.difficultyLvExtraReward;
}
const OrderedSet<int32_t>& Claimed(const UserData& u, Track t) {
  return t == Track::Task ? u.taskExtraReward : u.difficultyLvExtraReward;
}
}  // namespace

int TrackTable(const UserData& u, Track t) {
  if (t == Track::Challenge) return 2;
  return u.taskExtraRewardCount == 0 ? 0 : 1;
}

int32_t TrackProgress(const UserData& u, Track t) {
  if (t == Track::Task) return std::max(0, u.taskExtraRewardScore);
  int32_t stars = 0;
  // Levels with zero or negative stars are skipped, so a locked level's negative value can't lower
  // the sum.
  for (const auto& [level, s] : u.difficultyLvs)
    if (s > 0) stars = AddSaturated(stars, s);
  return stars;
}

float ChestPlace(size_t index, size_t count) { return count == 0 ? 0 : float(index + 1) / float(count); }

float TrackFill(int32_t progress, const TrackRows& rows) {
  const size_t n = rows.size();
  if (n == 0 || progress <= 0) return 0;
  int32_t prev = 0;
  for (size_t i = 0; i < n; ++i) {
    const int32_t target = rows[i] ? rows[i]->target : prev;
    // With targets 5 and 10, a score of 7 has passed the first chest and 2/5 of the second
    // stretch: (1 + 0.4) / 2 = 0.7. The divisor is above 0, since `prev` never exceeds the score
    // here and the score is below `target`.
    if (progress < target) return (float(i) + float(progress - prev) / float(target - prev)) / float(n);
    prev = std::max(prev, target);
  }
  return 1;
}

ChestState ChestStateOf(const UserData& u, Track t, const ExtraRewardData& row) {
  if (Claimed(u, t).Contains(row.id)) return ChestState::Claimed;
  return TrackProgress(u, t) >= row.target ? ChestState::Reachable : ChestState::Locked;
}

bool OpenChest(UserData& u, Track t, const TrackRows& rows, int32_t id, int32_t rarity, ChestPay* out) {
  auto it = std::find_if(rows.begin(), rows.end(), [id](const auto& r) { return r && r->id == id; });
  if (it == rows.end() || ChestStateOf(u, t, **it) != ChestState::Reachable) return false;
  const ExtraRewardData& row = **it;
  ChestPay pay;
  Claimed(u, t).Add(id);
  // The id added just above counts, so taking the last chest passes this test. Null rows count as
  // taken.
  if (t == Track::Task && std::all_of(rows.begin(), rows.end(), [&u](const auto& r) {
        return !r || u.taskExtraReward.Contains(r->id);
      })) {
    // Written now, not when the bar has shown its last chest: closing the window first must not
    // leave a full track that can never be claimed again.
    u.taskExtraReward.Clear();
    u.taskExtraRewardScore = 0;
    // A count other than 0 moves TrackTable to table 1, and saturating keeps it from wrapping
    // round.
    u.taskExtraRewardCount = AddSaturated(u.taskExtraRewardCount, 1);
    pay.trackReset = true;
  }
  if (row.coin > 0) pay.coin = row.coin;
  if (row.ticket > 0) pay.ticket = row.ticket;
  if (row.skin > 0) {
    pay.skin = row.skin;
    pay.rarity = rarity;
    SkinReward::Open(&u, row.skin, rarity, 1);  // a whole skin is owned from here on
  }
  Wallet::Credit(Currency::Coin, pay.coin);
  Wallet::Credit(Currency::Ticket, pay.ticket);
  if (out) *out = pay;
  return true;
}

}  // namespace unpark::rules

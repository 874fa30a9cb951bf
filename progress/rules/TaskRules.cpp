/*
 * Works out daily task progress from counters and flags in the record, and pays each task once.
 * TaskProgress feeds TaskStateOf, which ClaimTask uses as its gate, so the state shown and the
 * right to claim agree.
 */
#include "progress/rules/TaskRules.h"

#include <algorithm>

#include "engine/Log.h"
#include "framework/Amounts.h"
#include "framework/Wallet.h"
#include "progress/record/UserData.h"
#include "tables/TableRecords.h"

namespace unpark::rules {

int32_t SlotSpinsToday(const UserData& u) { return std::max(0, u.playSlotCount - u.taskPlaySlotCount); }

int32_t TaskProgress(const UserData& u, int32_t id, int32_t target) {
  int32_t p = 0;
  switch (id) {
    case 1: p = 1; break;
    // Levels gained since the stored mark: at level 12 with a mark of 9 the progress is 3.
    case 2: p = std::max(0, u.ordinarylv - u.taskPassOrdinaryLevel); break;
    case 3: p = SlotSpinsToday(u) > 0 ? 1 : 0; break;
    case 4: p = u.passDifficultyCount > 0 ? 1 : 0; break;
    // Counts the claimed tasks, so each claim moves this one forward.
    case 5: p = int32_t(u.tasks.Count()); break;
    case 6: p = u.isGetHomeCoin ? 1 : 0; break;
    case 7: p = u.isSpendCoin ? 1 : 0; break;
    default: break;
  }
  return target > 0 ? std::min(p, target) : p;
}

TaskState TaskStateOf(const UserData& u, const TaskData& row) {
  if (u.tasks.Contains(row.id)) return TaskState::Claimed;
  // Progress is never negative, so a target of 0 is finished at once.
  return TaskProgress(u, row.id, row.target) >= row.target ? TaskState::Finished : TaskState::Open;
}

TaskGo TaskGoFor(int32_t id) {
  switch (id) {
    case 2: return TaskGo::OrdinaryLevel;
    case 3:
    case 7: return TaskGo::SkinShop;
    case 4: return TaskGo::ChallengeList;
    case 6: return TaskGo::Home;
    default: return TaskGo::Nothing;
  }
}

bool GoToOrdinaryLevel(UserData& u) {
  if (u.emlvt == EmLvType::ORDINARY) return false;
  u.emlvt = EmLvType::ORDINARY;
  u.lv = u.ordinarylv;
  return true;
}

bool ClaimTask(UserData& u, const TaskData& row) {
  if (TaskStateOf(u, row) != TaskState::Finished) return false;
  // Once the id is in the set, TaskStateOf returns Claimed and a second call pays nothing.
  u.tasks.Add(row.id);
  u.taskExtraRewardScore = AddSaturated(u.taskExtraRewardScore, 1);
  Log::Info("taskExtraRewardScore:" + std::to_string(u.taskExtraRewardScore));
  Wallet::Credit(Currency::Ticket, row.ticket);
  Wallet::Credit(Currency::Coin, row.coin);
  return true;
}

}  // namespace unpark::rules

#pragma once
// Today's tasks on the record: each task's progress, its row state, the go button's place and the
// claim. Task ids have fixed meanings: 1 sign in, 2 pass ordinary levels, 3 spin the slot, 4 pass
// a challenge, 5 claim the other tasks, 6 collect home coins, 7 spend coins.
#include <cstdint>

namespace unpark {

class UserData;
struct TaskData;

namespace rules {

// Slot spins since today's reset; the record keeps the lifetime count and the count at the reset.
int32_t SlotSpinsToday(const UserData& u);

// Progress of task `id` (any value for an unknown id is 0), capped at `target` when it is above 0.
int32_t TaskProgress(const UserData& u, int32_t id, int32_t target);

enum class TaskState { Claimed, Finished, Open };
TaskState TaskStateOf(const UserData& u, const TaskData& row);

// Where a task's go button leads.
enum class TaskGo { Nothing, OrdinaryLevel, SkinShop, ChallengeList, Home };
TaskGo TaskGoFor(int32_t id);
// The go button of task 2: back to the ordinary level in progress. True when the level changes
// (the caller saves and starts it).
bool GoToOrdinaryLevel(UserData& u);

// Pays a finished, unclaimed task, marks it claimed and adds a point to the task track. False (and
// nothing changes) when it is claimed already or not finished.
bool ClaimTask(UserData& u, const TaskData& row);

}  // namespace rules
}  // namespace unpark

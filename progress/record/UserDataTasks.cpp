// Today's daily tasks: which five are offered.
#include <random>

#include "progress/record/TablesRecordRules.h"
#include "progress/record/UserData.h"

namespace unpark {

WorldPtr<std::shared_ptr<const RecordRules>, UserData::RulesSlot> UserData::rules(
    []() -> std::shared_ptr<const RecordRules> { return std::make_shared<TablesRecordRules>(); });

// Each World draws from a generator of its own.
WorldValue<std::function<int32_t(int32_t, int32_t)>, UserData::RandomSlot> UserData::randomInt(
    []() -> std::function<int32_t(int32_t, int32_t)> {
      // Held by shared pointer, so copies of the function advance one generator and do not repeat
      // each other's draws.
      auto rd = std::make_shared<std::mt19937>(std::random_device{}());
      return [rd](int32_t lo, int32_t hi) {
        if (hi <= lo) return lo;
        // The distribution includes its upper bound, hence hi - 1; the check above keeps an empty
        // range from reaching it.
        return std::uniform_int_distribution<int32_t>(lo, hi - 1)(*rd);
      };
    });

void UserData::CreateTask() {
  static const RecordRules acceptAll;
  const RecordRules& r = rules ? *rules : acceptAll;
  // An unknown count of -1 becomes 0, which makes nearEnd true for levels from 0 up, so the fourth
  // task is 7.
  int nOrd = std::max(0, r.MapCount(EmLvType::ORDINARY));
  int nDif = std::max(0, r.MapCount(EmLvType::DIFFICULTY));
  // With 100 maps this holds from level 86 on.
  bool nearEnd = ordinarylv > nOrd - 15;
  int starred = 0;
  for (const auto& [level, stars] : difficultyLvs)
    if (stars > 0) ++starred;
  bool allChallengesDone = int(difficultyLvs.Count()) == nDif && starred == nDif;
  // Otherwise an even draw between 4 and 7.
  int fourth = (nearEnd || allChallengesDone) ? 7 : (randomInt(0, 2) == 0 ? 4 : 7);
  taskInfo.Clear();
  for (int id : {1, 2, 3, fourth, 5}) taskInfo.Add(id);
}

}  // namespace unpark

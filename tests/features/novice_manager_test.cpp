/*
 * Tests when a tutorial step is pending and how it becomes done. Both tests work through the
 * shared UserData::user: its mode, level and set of finished steps decide what IsNovice answers,
 * and a novice event carrying "end" adds a known step to that set. SetUp replaces the user before
 * each test, so no finished step carries over.
 */
#include "features/NoviceManager.h"
#include "framework/LocalEvent.h"
#include "progress/record/UserData.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

class NoviceManagerTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    UserData::user = std::make_unique<UserData>();
  }
};

TEST_F(NoviceManagerTest, AStepIsPendingOnlyOnItsLevelAndModeUntilDone) {
  struct Case {
    int32_t step;
    EmLvType mode;
    int lv;
    bool pending;
  };
  // Level and mode both count: onvice_slot is pending at level 37 in ORDINARY but not in
  // DIFFICULTY, while onvice_home is pending in BIGCAR. The ids 8 and -1 are not pending even with
  // nothing marked done.
  const Case cases[] = {
      {NoviceManager::onvice_gamelv1, EmLvType::ORDINARY, 0, true},
      {NoviceManager::onvice_gamelv1, EmLvType::ORDINARY, 3, false},  // skipped past: never again
      {NoviceManager::onvice_gamelv3, EmLvType::ORDINARY, 2, true},
      {NoviceManager::onvice_difficulty, EmLvType::ORDINARY, 9, true},
      {NoviceManager::onvice_slot, EmLvType::ORDINARY, 37, true},
      {NoviceManager::onvice_slot, EmLvType::DIFFICULTY, 37, false},
      {NoviceManager::onvice_skin, EmLvType::ORDINARY, 5, true},
      {NoviceManager::onvice_skin, EmLvType::BOSS, 5, false},
      {NoviceManager::onvice_home, EmLvType::BIGCAR, 4, true},
      {NoviceManager::onvice_home1, EmLvType::DIFFICULTY, 0, true},
      {8, EmLvType::ORDINARY, 0, false},
      {-1, EmLvType::ORDINARY, 0, false},
  };
  NoviceManager* m = NoviceManager::Ins();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + " at " + std::to_string(c.lv));
    UserData::user->emlvt = c.mode;
    UserData::user->lv = c.lv;
    UserData::user->novices.Clear();
    EXPECT_EQ(m->IsNovice(c.step), c.pending);
    UserData::user->novices.Add(c.step);
    EXPECT_FALSE(m->IsNovice(c.step));
  }
}

TEST_F(NoviceManagerTest, TheEndOfAStepMarksItDoneAndAsksForASave) {
  NoviceManager::Ins()->Init();
  int saves = 0;
  LocalEvent::On("syncdata", "test", [&] { ++saves; });
  LocalEvent::Send("novice", 4, std::string("start"), Vec3{1, 2, 0}, Vec2{100, 50});
  EXPECT_FALSE(UserData::user->novices.Contains(4));
  LocalEvent::Send("novice", 4, std::string("end"), Vec3{}, Vec2{});
  // Step 12 is neither recorded nor a reason to save, so the count stays at 1.
  LocalEvent::Send("novice", 12, std::string("end"), Vec3{}, Vec2{});
  EXPECT_TRUE(UserData::user->novices.Contains(4));
  EXPECT_FALSE(UserData::user->novices.Contains(12));
  EXPECT_EQ(saves, 1);
}

}  // namespace
}  // namespace unpark

// Named touch locks: names, not counts; the event system follows them and input is filtered.
#include "tests/framework/ui_fixture.h"

namespace unpark::test {
namespace {

// Takes and releases named locks and checks that the lock state, the "EventSystem" node and the
// pointer input all agree. The locks form a set of names, so taking one name twice needs only one
// release, while different names each need their own.
class UITouchLock : public UIWorld {};

TEST_F(UITouchLock, LockTable) {
  struct Step {
    bool up;
    const char* name;
    bool lockedAfter;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"one lock", {{true, "adlock", true}, {false, "adlock", false}}},
      {"two holders of one name release each other",
       {{true, "adlock", true}, {true, "adlock", true}, {false, "adlock", false}}},
      {"two names need both released",
       {{true, "adlock", true}, {true, "slot", true}, {false, "adlock", true}, {false, "slot", false}}},
      {"empty name is touchlock", {{true, "", true}, {false, "touchlock", false}}},
      {"releasing an unheld name changes nothing", {{true, "slot", true}, {false, "adlock", true}, {false, "slot", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& s : c.steps) {
      if (s.up) ui->UpTouchLock(s.name);
      else ui->UnTouchLock(s.name);
      EXPECT_EQ(ui->IsTouchLock(), s.lockedAfter) << (s.up ? "up " : "un ") << s.name;
      // Checked after every step, since the node has to follow the lock at once, without a frame
      // in between.
      EXPECT_EQ(UIBase::GetRootObjcet("EventSystem")->activeSelf(), !s.lockedAfter);
    }
    // All cases use the same UI object, so a name left over would make the next case start locked.
    EXPECT_TRUE(ui->touchLocks().empty());
  }
}

TEST_F(UITouchLock, LockFiltersPointerEventsForEveryListener) {
  int seen = 0;
  Input::AddListener(0, [&](const PointerEvent&) {
    ++seen;
    return true;
  });
  ui->UpTouchLock("adlock");
  backend.Down({10, 10});
  Frames(1);
  EXPECT_EQ(seen, 0);
  ui->UnTouchLock("adlock");
  // The lock filters single events, not whole presses: this release gets through although its
  // press was swallowed, so a listener may see an Up without a Down.
  backend.Up({10, 10});
  Frames(1);
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace unpark::test

// The skin reward window's rules on a record: the piece bar, what is kept and when, wearing it.
#include <gtest/gtest.h>

#include "progress/record/UserData.h"
#include "progress/rules/SkinRewardRules.h"

namespace unpark {
namespace {

using rules::SkinReward;

TEST(SkinRewardRules, PiecesShownAndWhatIsKept) {
  struct Case {
    const char* what;
    int rarity, from;
    int held;  // pieces held before; -1: none
    int before, after, need;
    bool keptOnOpen;
    bool owned;     // once answered
    int heldAfter;  // -1: none
  };
  const Case cases[] = {
      {"ordinary skin from the slot machine", 0, 0, -1, 0, 1, 1, false, true, -1},
      {"first piece of a rare skin", 1, 0, -1, 0, 1, 3, false, false, 1},
      {"the last piece completes it", 1, 0, 2, 2, 3, 3, false, true, -1},
      {"more pieces held than needed show one short", 2, 0, 9, 5, 6, 6, false, true, -1},
      {"a rare skin given whole, kept as the window opens", 2, 1, 2, 2, 6, 6, true, true, -1},
      {"an ordinary skin given whole", 0, 1, -1, 0, 1, 1, true, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UserData u;
    if (c.held >= 0) u.AddSkinPiece(1050, c.held);
    SkinReward r = SkinReward::Open(&u, 1050, c.rarity, c.from);
    EXPECT_EQ(r.before, c.before);
    EXPECT_EQ(r.after, c.after);
    EXPECT_EQ(r.need, c.need);
    EXPECT_EQ(r.kept, c.keptOnOpen);
    EXPECT_EQ(u.IsReceiveSkin(1050), c.keptOnOpen && c.owned);
    EXPECT_EQ(r.Answer(u, false), !c.keptOnOpen);
    EXPECT_EQ(u.IsReceiveSkin(1050), c.owned);
    EXPECT_EQ(u.GetSkinPiece(1050), c.heldAfter);
    EXPECT_EQ(u.skincar, 1014);  // not worn
  }
}

TEST(SkinRewardRules, KeptOnceHoweverOftenTheWindowIsAnswered) {
  for (int from : {0, 1}) {
    SCOPED_TRACE(from);
    UserData u;
    SkinReward r = SkinReward::Open(&u, 1050, 0, from);
    EXPECT_EQ(r.Answer(u, true), from == 0);  // worn: the new mark goes
    EXPECT_EQ(u.skincar, 1050);
    EXPECT_FALSE(u.IsNewMark(1050));
    EXPECT_FALSE(r.Answer(u, false));  // a second answer brings no new mark back
    EXPECT_FALSE(u.IsNewMark(1050));
    EXPECT_TRUE(u.IsReceiveSkin(1050));
  }
  // Opened with no record: nothing is held, nothing kept.
  SkinReward none = SkinReward::Open(nullptr, 1050, 1, 1);
  EXPECT_EQ(none.before, 0);
  EXPECT_FALSE(none.kept);
}

}  // namespace
}  // namespace unpark

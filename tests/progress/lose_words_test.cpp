// The defeat window's words follow what happened: how near the player came and why it ended.
#include <gtest/gtest.h>

#include "progress/screens/LoseWords.h"

namespace unpark::test {
namespace {

TEST(LoseWordsTest, TheCheerFitsTheCarsLeftAndTheReasonTheEnding) {
  struct Case {
    int loseType, carsLeft;
    const char* cheer;
    const char* reason;
  } cases[] = {
      {1, 1, "so_close", "steps_r_o"},
      {2, 2, "almost_there", "times_up"},
      {1, 5, "just_a_l_b_c_o", "steps_r_o"},
      {0, 0, "", "don_t_h_p"},   // no car left: nothing was close, only the reason stands
      {2, 0, "", "times_up"},
      {-1, -1, "just_a_l_b_c_o", ""},  // unknown count, an ending with no words of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.loseType << " " << c.carsLeft);
    LoseWords w = PickLoseWords(c.loseType, c.carsLeft);
    EXPECT_EQ(w.cheer, c.cheer);
    EXPECT_EQ(w.reason, c.reason);
    EXPECT_EQ(w.carsLeft, c.carsLeft);
  }
}

}  // namespace
}  // namespace unpark::test

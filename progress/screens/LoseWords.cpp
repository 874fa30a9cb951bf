#include "progress/screens/LoseWords.h"

namespace unpark {

LoseWords PickLoseWords(int loseType, int carsLeft) {
  LoseWords w;
  w.reason = loseType == 0 ? "don_t_h_p" : loseType == 1 ? "steps_r_o" : loseType == 2 ? "times_up" : "";
  w.carsLeft = carsLeft;
  // Nearness is worth a cheer only when a car still stood in the way.
  if (carsLeft == 1) w.cheer = "so_close";
  else if (carsLeft == 2) w.cheer = "almost_there";
  else if (carsLeft != 0) w.cheer = "just_a_l_b_c_o";
  return w;
}

}  // namespace unpark

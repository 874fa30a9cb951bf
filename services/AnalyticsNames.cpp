/*
 * Pure functions that turn numbers into event names, with no state of their own.
 */
#include "services/AnalyticsNames.h"

#include <algorithm>
#include <cmath>

namespace unpark {

std::string AnalyticsNames::ModeText(int mode) {
  switch (mode) {
    case 0: return "ordinary";
    case 1: return "diffculty";
    case 2: return "bigcar";
    case 3: return "boss";
  }
  // An unknown mode keeps its number, so its events still get distinct names.
  return std::to_string(mode);
}

std::optional<std::string> AnalyticsNames::LevelEvent(const std::string& prefix, int mode, int level) {
  if (level < 1) return std::nullopt;
  // With prefix "start_lv_" and mode 0, level 100 gives "start_lv_ordinary_100" while level 120
  // gives nothing.
  bool reported = mode == 0 ? (level <= 50 || level % 50 == 0) : level <= 3;
  if (!reported) return std::nullopt;
  return prefix + ModeText(mode) + "_" + std::to_string(level);
}

std::string AnalyticsNames::LoginTimeBucket(int64_t ms) {
  if (ms <= 1000) return "onelogintime0_1000";
  if (ms <= 3000) return "onelogintime1001_3000";
  if (ms <= 5000) return "onelogintime3001_5000";
  if (ms <= 10000) return "onelogintime5001_10000";
  return "onelogintime10001_100000";
}

std::string AnalyticsNames::FpsBucket(int fps) {
  if (fps <= 10) return "onegamefps0_10";
  if (fps <= 20) return "onegamefps11_20";
  if (fps <= 30) return "onegamefps21_30";
  if (fps <= 40) return "onegamefps31_40";
  if (fps <= 50) return "onegamefps41_50";
  // Open-ended: 144 frames per second land here too.
  return "onegamefps51_60";
}

int AnalyticsNames::RoundFps(double fps) {
  // Written as a negation so that NaN also gives 0.
  if (!(fps > 0)) return 0;
  // The cap keeps huge or infinite values within the range of int.
  return int(std::nearbyint(std::min(fps, 1e6)));  // the default rounding mode: halves to the even neighbour
}

}  // namespace unpark

#pragma once
// The names analytics events are sent under, and the buckets of the one-time measurements.
#include <cstdint>
#include <optional>
#include <string>

namespace unpark {

struct AnalyticsNames {
  // "ordinary", "diffculty" (spelled so: the dashboards know it so), "bigcar", "boss".
  static std::string ModeText(int mode);
  // prefix + mode + "_" + level, or nullopt when that level is not reported: ordinary levels 1 to
  // 50 and every 50th after; the other modes 1 to 3.
  static std::optional<std::string> LevelEvent(const std::string& prefix, int mode, int level);
  static std::string LoginTimeBucket(int64_t ms);
  static std::string FpsBucket(int fps);
  // Frames per second as a whole number, halves to the even neighbour (30.5 → 30).
  static int RoundFps(double fps);
};

}  // namespace unpark

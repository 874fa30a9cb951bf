#pragma once
// Game-wide constants and the static helpers every part shares: random draws from one seedable
// generator, time stamps and UTC calendar days.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace unpark {

struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
};

class GameModel {
 public:
  static constexpr int lvstart_boss = 14;
  static constexpr int lvinterval_boss = 5;
  static constexpr int lvinterval_bigcar = 4;
  static constexpr int lvinterval_result_multiple = 4;
  static constexpr int onvice_gamelv1 = 0, onvice_gamelv2 = 1, onvice_gamelv3 = 2, onvice_difficulty = 3,
                       onvice_slot = 4, onvice_skin = 5, onvice_home = 6, onvice_home1 = 7;
  static constexpr float game_parkSpeed = 20, game_outSpeed = 30, game_roadSpeed = 20, game_roleSpeed = 1;
  static constexpr int64_t home_house_putcoin = 3600000;
  static constexpr const char* christams_starttime = "12/10/2023 00:00:00 AM";
  static constexpr const char* christams_endtime = "1/12/2024 00:00:00 AM";
  static constexpr int christams_changeCar_lv = 7;
  static constexpr int christams_dailySock = 100;
  static constexpr int christams_sockSum = 700;

  // [snum, tnum); snum when the range is empty.
  static int RandomInt(int snum, int tnum);
  // u in [0, 1) for (0, 1), else (tnum − snum)·u + snum.
  static float RandomFloat(float snum, float tnum);
  template <typename T>
  static const T& RandomArray(const std::vector<T>& arrs) {
    return arrs[static_cast<size_t>(RandomInt(0, static_cast<int>(arrs.size())))];
  }
  // Restarts the generator from a fixed seed (tests, tools, --seed).
  static void Seed(uint64_t seed);

  static int64_t GetTimeStarmp();
  static DateTime GetDateTime(int64_t timeStamp);
  static bool IsSameDay(int64_t time0, int64_t time1);
  static std::string MillisecondsTo00_00(int64_t milliseconds);
  // Days since 1970-01-01 of a civil date, and back.
  static int64_t DaysFromCivil(int y, int m, int d);
  // The event window: today's local date lies strictly between the two dates.
  static bool IsChristmasActive(int64_t nowMs, int localOffsetMinutes);

 private:
  static std::mt19937_64& Rd();
  static double Uniform01();
};

}  // namespace unpark

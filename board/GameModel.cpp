/*
 * Draws random numbers from one generator held in the current World, and turns millisecond stamps
 * into calendar fields by integer arithmetic, without asking the system for a time zone.
 * DaysFromCivil and GetDateTime undo each other on whole days; local time is made by shifting the
 * stamp before converting it. Draws share one sequence, so repeating a run from a seed needs the
 * same draws in the same order.
 */
#include "board/GameModel.h"

#include <cstdio>

#include "board/SeasonDates.h"
#include "engine/Clock.h"
#include "engine/World.h"

namespace unpark {

namespace {
struct Generator {
  // Seeded once from the low 16 bits of the clock in 100 ns ticks, unless a seed is set.
  std::mt19937_64 rd{static_cast<uint64_t>((Clock::NowMs() * 10000) & 0xFFFF)};
};
}  // namespace

std::mt19937_64& GameModel::Rd() { return World::Current().Get<Generator>().rd; }

void GameModel::Seed(uint64_t seed) { Rd().seed(seed); }

double GameModel::Uniform01() {
  // 53 random bits: uniform in [0, 1), the same on every platform.
  return static_cast<double>(Rd()() >> 11) * (1.0 / 9007199254740992.0);
}

int GameModel::RandomInt(int snum, int tnum) {
  // An empty range returns without drawing, so it does not advance the generator.
  if (tnum <= snum) return snum;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(tnum) - snum);
  return snum + static_cast<int>(Rd()() % span);
}

float GameModel::RandomFloat(float snum, float tnum) {
  double u = Uniform01();
  if (snum == 0 && tnum == 1) {
    float f = static_cast<float>(u);
    // A double just below 1 can round up to 1.0f, so the result is capped at the largest float
    // under 1.
    return f >= 1.0f ? 0.99999994f : f;
  }
  return static_cast<float>((tnum - snum) * u + snum);
}

int64_t GameModel::GetTimeStarmp() { return Clock::NowMs(); }

int64_t GameModel::DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last. 1 January 1970 becomes day 306 of
  // year 1969, and the sum ends at 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DateTime GameModel::GetDateTime(int64_t ts) {
  // Rounds down before 1970 too: -1 ms is day -1 with 86399999 ms left over, so the time fields
  // never turn negative.
  int64_t days = ts >= 0 ? ts / 86400000 : -((-ts + 86399999) / 86400000);
  int64_t rem = ts - days * 86400000;
  int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  DateTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rem / 3600000);
  t.minute = static_cast<int>(rem / 60000 % 60);
  t.second = static_cast<int>(rem / 1000 % 60);
  t.millisecond = static_cast<int>(rem % 1000);
  return t;
}

bool GameModel::IsSameDay(int64_t time0, int64_t time1) {
  DateTime a = GetDateTime(time0), b = GetDateTime(time1);
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Minutes do not roll over into hours: 3725000 ms gives "62:05".
std::string GameModel::MillisecondsTo00_00(int64_t ms) {
  int64_t minutes = ms / 60000;
  int64_t seconds = ms / 1000 % 60;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%lld:%02lld", minutes < 10 ? "0" : "", static_cast<long long>(minutes),
                static_cast<long long>(seconds));
  return buf;
}

bool GameModel::IsChristmasActive(int64_t nowMs, int localOffsetMinutes) {
  DateTime d = GetDateTime(nowMs + int64_t(localOffsetMinutes) * 60000);
  int64_t localDay = DaysFromCivil(d.year, d.month, d.day);
  // The dates come from the season file, so a new season needs no code change.
  const SeasonWindow& w = SeasonDates::Christmas();
  auto day = [](int64_t ms) { return ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000); };
  return localDay > day(w.startMs) && localDay < day(w.endMs);
}

}  // namespace unpark

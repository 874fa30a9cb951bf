#pragma once
// When a seasonal event runs, from "config/season": dates written month/day/year with a 12-hour
// time ("12/10/2023 00:00:00 AM"), read the same way whatever the device's locale, so a new season
// is a change of that file alone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace unpark {

struct SeasonWindow {
  // Local wall times as milliseconds from 1970-01-01 00:00 (no zone applied).
  int64_t startMs = 0, endMs = 0;
};

class SeasonDates {
 public:
  // "M/D/YYYY hh:mm:ss AM|PM" (the time part may be left out); nullopt for anything else. An hour
  // of 0 or 12 with AM is midnight.
  static std::optional<int64_t> ParseMonthDayYear(std::string_view text);
  // The window of `event` in a season file's text; `error` says what was wrong.
  static std::optional<SeasonWindow> Parse(const std::string& json, const std::string& event, std::string* error);
  // The Christmas window of this World: read once from "config/season"; when that file is missing
  // or wrong, the built-in dates (with one error line).
  static const SeasonWindow& Christmas();
  static void SetChristmas(SeasonWindow w);
};

}  // namespace unpark

/*
 * Reads season windows from JSON text and keeps the Christmas one per World. The first call of
 * Christmas() loads the file and stores the outcome. When the file is absent or Parse rejects it,
 * the two date texts in GameModel are used instead. Both routes turn text into milliseconds
 * through ParseMonthDayYear, so they share one date format.
 */
#include "board/SeasonDates.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "board/GameModel.h"
#include "engine/AssetPath.h"
#include "engine/Log.h"
#include "engine/WorldStatic.h"

namespace unpark {

namespace {

// Reads an unsigned number at `i`; false when there is none.
bool Number(std::string_view s, size_t& i, int& out) {
  // At most six digits are taken, which keeps v well inside an int. A seventh digit stays unread
  // and fails the separator check that follows in ParseMonthDayYear.
  size_t start = i;
  int v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && i - start < 6) v = v * 10 + (s[i++] - '0');
  out = v;
  return i > start;
}
// Moves i only on a match.
bool Expect(std::string_view s, size_t& i, char c) {
  if (i < s.size() && s[i] == c) return ++i, true;
  return false;
}

SeasonWindow BuiltIn() {
  SeasonWindow w;
  w.startMs = SeasonDates::ParseMonthDayYear(GameModel::christams_starttime).value_or(0);
  w.endMs = SeasonDates::ParseMonthDayYear(GameModel::christams_endtime).value_or(0);
  return w;
}

SeasonWindow Load() {
  std::string path = "config/season";
  auto text = AssetPath::ReadText("config/season", &path);
  // Stands when there is no text at all; a failing Parse replaces it with its own reason.
  std::string error = "not found";
  if (text)
    if (auto w = SeasonDates::Parse(*text, "christmas", &error)) return *w;
  Log::Error("season dates: " + path + ": " + error + "; the built-in dates apply");
  return BuiltIn();
}

struct ChristmasSlot;
WorldValue<std::optional<SeasonWindow>, ChristmasSlot> christmas;

}  // namespace

std::optional<int64_t> SeasonDates::ParseMonthDayYear(std::string_view s) {
  size_t i = 0;
  int m = 0, d = 0, y = 0, hh = 0, mm = 0, ss = 0;
  if (!Number(s, i, m) || !Expect(s, i, '/') || !Number(s, i, d) || !Expect(s, i, '/') || !Number(s, i, y))
    return std::nullopt;
  // A text that ends after the year means midnight. Anything more must be the complete time part.
  if (i < s.size()) {
    if (!Expect(s, i, ' ') || !Number(s, i, hh) || !Expect(s, i, ':') || !Number(s, i, mm) || !Expect(s, i, ':') ||
        !Number(s, i, ss) || !Expect(s, i, ' '))
      return std::nullopt;
    // Takes the whole rest of the text, so characters after AM or PM are refused too.
    std::string_view half = s.substr(i);
    if (half != "AM" && half != "PM") return std::nullopt;
    if (hh > 12 || mm > 59 || ss > 59) return std::nullopt;
    // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM gives 12
    // and 3 PM gives 15.
    hh = hh % 12 + (half == "PM" ? 12 : 0);
  }
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it indexes kDays. February passes with 29 here, and the leap year
  // test below settles it.
  if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1] || y < 1970 || y > 9999) return std::nullopt;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (m == 2 && d == 29 && !leap) return std::nullopt;
  // 1/2/1970 01:00:00 AM is 86400 + 3600 = 90000 seconds, so 90000000 ms.
  return (GameModel::DaysFromCivil(y, m, d) * 86400 + hh * 3600 + mm * 60 + ss) * int64_t(1000);
}

std::optional<SeasonWindow> SeasonDates::Parse(const std::string& json, const std::string& event, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<SeasonWindow> {
    if (error) *error = why;
    return std::nullopt;
  };
  // With exceptions switched off, bad syntax comes back as a discarded value, which the next line
  // tests.
  nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  auto e = j.find(event);
  if (e == j.end() || !e->is_object()) return fail("no member \"" + event + "\"");
  SeasonWindow w;
  for (auto [key, out] : {std::pair{"start", &w.startMs}, std::pair{"end", &w.endMs}}) {
    auto v = e->find(key);
    if (v == e->end() || !v->is_string()) return fail(event + "." + key + ": not a date text");
    auto ms = ParseMonthDayYear(v->get<std::string>());
    if (!ms) return fail(event + "." + key + ": \"" + v->get<std::string>() + "\" is not month/day/year");
    *out = *ms;
  }
  if (w.endMs <= w.startMs) return fail(event + ": the end is not after the start");
  return w;
}

const SeasonWindow& SeasonDates::Christmas() {
  std::optional<SeasonWindow>& w = christmas;
  if (!w) w = Load();
  return *w;
}

// Set before the first Christmas() call, this window is used and the file is not read.
void SeasonDates::SetChristmas(SeasonWindow w) { christmas = w; }

}  // namespace unpark

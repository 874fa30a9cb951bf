/*
 * Converts a cell's whole text to a number with std::from_chars, giving nothing when characters
 * are left over or the value does not fit the type.
 */
#include "tables/CsvCell.h"

#include <charconv>
#include <cmath>

namespace unpark {
namespace {

template <typename I>
std::optional<I> ToInteger(std::string_view s) {
  // from_chars takes a minus but no plus, so one plus is removed here: "+5" gives 5, "++5"
  // nothing.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s[0] == '+') return std::nullopt;
  I v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<int32_t> CsvCell::ToInt(std::string_view s) { return ToInteger<int32_t>(s); }
std::optional<int16_t> CsvCell::ToInt16(std::string_view s) { return ToInteger<int16_t>(s); }

std::optional<float> CsvCell::ToFloat(std::string_view s) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s[0] == '+') return std::nullopt;
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // from_chars also reads "inf" and "nan", which isfinite refuses.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace unpark

#pragma once
// Turning one trimmed cell into a typed value. Numbers use a fixed '.' decimal separator, so a
// table reads the same whatever the machine's number format.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace unpark {

class CsvCell {
 public:
  static std::optional<int32_t> ToInt(std::string_view s);
  static std::optional<int16_t> ToInt16(std::string_view s);
  static std::optional<float> ToFloat(std::string_view s);
};

}  // namespace unpark

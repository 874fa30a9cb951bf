#pragma once
// The device's language as the engine names it: one enumeration name such as "English",
// "German", "ChineseSimplified" or "Unknown". On Linux it comes from the locale variables; a test
// or a platform layer may set it outright.
#include <optional>
#include <string>
#include <string_view>

namespace unpark {

class SystemLanguage {
 public:
  // The override when one is set, else the name read from LC_ALL, LC_MESSAGES or LANG (the first
  // that is set and not empty, as the C library looks them up).
  static std::string Get();
  static void SetOverride(std::optional<std::string> name);
  // "de_DE.UTF-8" → "German", "zh_TW" → "ChineseTraditional", "C" → "Unknown".
  static std::string FromLocale(std::string_view locale);
};

}  // namespace unpark

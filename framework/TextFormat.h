#pragma once
// Composite format texts ("{0} coins", "{0,-5}") filled with arguments written out as the texts expect.
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace unpark {

// One argument of a format text, already written out as C# would ("True", "1.5", "42").
struct I18NArg {
  std::string text;
  I18NArg(std::string s) : text(std::move(s)) {}        // NOLINT: implicit by design
  I18NArg(const char* s) : text(s ? s : "") {}          // NOLINT
  I18NArg(std::string_view s) : text(s) {}              // NOLINT
  template <std::integral T>
  I18NArg(T v) {  // NOLINT
    if constexpr (std::is_same_v<T, bool>) {
      text = v ? "True" : "False";
    } else {
      text = std::to_string(v);
    }
  }
  template <std::floating_point T>
  I18NArg(T v) : text(FormatFloat(static_cast<double>(v))) {}  // NOLINT
  static std::string FormatFloat(double v);
};

// Composite formatting: "{0}", "{1}"... replaced by the arguments, "{0,5}" / "{0,-5}" padded to a
// width, "{{" and "}}" literal braces. nullopt when the format is bad (a lone brace, an index
// without an argument, a ":format" part after the index).
std::optional<std::string> FormatComposite(std::string_view format, const std::vector<I18NArg>& args);

}  // namespace unpark

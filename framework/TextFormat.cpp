/*
 * Builds the result in one left-to-right scan, copying plain text and replacing placeholders as it
 * meets them. The position i is shared with two small lambdas that advance it past digits and
 * spaces. The first malformed spot ends the scan with nullopt, so the caller never receives
 * half-filled text.
 */
#include "framework/TextFormat.h"

#include <charconv>

namespace unpark {

std::string I18NArg::FormatFloat(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::optional<std::string> FormatComposite(std::string_view format, const std::vector<I18NArg>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t i = 0;
  const size_t n = format.size();
  auto readInt = [&](long& value) {
    size_t start = i;
    value = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      value = value * 10 + (format[i] - '0');
      if (value > 1000000) return false;  // no table text needs that many arguments or that width
      ++i;
    }
    return i > start;
  };
  auto skipSpaces = [&]() {
    while (i < n && format[i] == ' ') ++i;
  };
  while (i < n) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      return std::nullopt;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    // Tested before a placeholder is parsed, so "{{0}}" comes out as "{0}" and uses no argument.
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    ++i;
    long index = 0;
    if (!readInt(index)) return std::nullopt;
    skipSpaces();
    long width = 0;
    bool left = false;
    if (i < n && format[i] == ',') {
      ++i;
      skipSpaces();
      if (i < n && format[i] == '-') {
        left = true;
        ++i;
      }
      if (!readInt(width)) return std::nullopt;
      skipSpaces();
    }
    if (i >= n || format[i] != '}') return std::nullopt;  // unclosed, or a ":format" part
    ++i;
    if (index >= static_cast<long>(args.size())) return std::nullopt;
    const std::string& arg = args[static_cast<size_t>(index)].text;
    // Width counts bytes, not characters. For "{0,5}" and "42" pad is 3; an argument longer than
    // the width is kept whole.
    size_t pad = static_cast<size_t>(width) > arg.size() ? static_cast<size_t>(width) - arg.size() : 0;
    if (!left) out.append(pad, ' ');
    out += arg;
    if (left) out.append(pad, ' ');
  }
  return out;
}

}  // namespace unpark

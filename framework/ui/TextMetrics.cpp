/*
 * Estimates text width from UTF-8 lead bytes alone, without reading any font data.
 */
#include "framework/ui/TextMetrics.h"

#include <algorithm>

#include "engine/ui/Widgets.h"

namespace unpark {

float PreferredWidth(std::string_view s, float fontSize) {
  float widest = 0, line = 0;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length: 0xE4 >> 4 is 0xE, so 3 bytes. A stray continuation
    // byte counts as 1, so the loop still advances.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
    } else if (len >= 3) {
      line += fontSize;  // CJK and other wide scripts
    } else if (c == ' ') {
      line += fontSize * 0.3f;
    } else {
      line += fontSize * 0.56f;
    }
    i += len;
  }
  // The last line has no newline to close it, so it is compared here.
  return std::max(widest, line);
}

float PreferredWidth(const UIText& t) { return PreferredWidth(t.text, t.fontSize); }

}  // namespace unpark

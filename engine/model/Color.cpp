/*
 * Turns hexadecimal colour text into float components, giving up on the whole string at the first
 * bad digit.
 */
#include "engine/model/Color.h"

namespace unpark {
namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
  // Alpha starts at 1, so the six-digit form, which fills three slots, comes out opaque. A pair
  // "80" gives 128 / 255, about 0.502.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
    int hi = HexDigit(hex[1 + i * 2]), lo = HexDigit(hex[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{c[0], c[1], c[2], c[3]};
}

}  // namespace unpark

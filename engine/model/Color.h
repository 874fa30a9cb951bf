#pragma once
// An RGBA colour with components in 0..1, as meshes and widgets carry it.
#include <optional>
#include <string_view>

namespace unpark {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // "#rrggbb" or "#rrggbbaa"; nullopt for anything else.
  static std::optional<Color> FromHex(std::string_view hex);
};

}  // namespace unpark

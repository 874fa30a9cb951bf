#pragma once
// How a colour looks to a player with a colour-vision deficiency or on a greyscale screen, and how
// far apart two colours look: CIE L*a*b* (D65) and the CIE76 distance between two points.
#include <array>

#include "engine/model/Color.h"

namespace unpark::test {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia, Greyscale };
inline constexpr std::array<Vision, 5> kVisions{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                Vision::Tritanopia, Vision::Greyscale};
const char* Name(Vision v);

struct Lab {
  double L = 0, a = 0, b = 0;
};

// `c` (sRGB, alpha ignored) as seen under `v`: the dichromacies by the Machado, Oliveira and
// Fernandes (2009) matrices at severity 1 applied in linear RGB; greyscale keeps only luminance.
Lab Seen(const Color& c, Vision v);
// CIE76 delta E between x and y as seen under `v`.
double DeltaE(const Color& x, const Color& y, Vision v);

}  // namespace unpark::test

/*
 * Turns an sRGB colour into L*a*b* as a given kind of vision sees it, and measures how far apart
 * two such colours lie. Seen undoes the sRGB curve first, because the vision matrices and the
 * luminance mix hold for linear light, then clamps and goes through XYZ to Lab. DeltaE sends both
 * colours through Seen and takes the straight-line distance. No state is kept between calls.
 */
#include "tests/testkit/ColourVision.h"

#include <algorithm>
#include <cmath>

namespace unpark::test {
namespace {

using M3 = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0, for linear RGB.
constexpr M3 kProtan{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr M3 kDeutan{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr M3 kTritan{{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};
// sRGB (D65) to XYZ.
constexpr M3 kToXyz{{{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}};

// The sRGB curve undone: a straight line near black, a power above it. For example, 0.5 becomes
// about 0.214.
double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

std::array<double, 3> Mul(const M3& m, const std::array<double, 3>& v) {
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return out;
}

// The cube root and the straight line meet at 216/24389, where both give 6/29, so there is no
// jump.
double F(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }

}  // namespace

const char* Name(Vision v) {
  switch (v) {
    case Vision::Normal: return "normal";
    case Vision::Protanopia: return "protanopia";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Tritanopia: return "tritanopia";
    case Vision::Greyscale: return "greyscale";
  }
  return "?";
}

Lab Seen(const Color& c, Vision v) {
  std::array<double, 3> rgb{Linear(c.r), Linear(c.g), Linear(c.b)};
  switch (v) {
    case Vision::Normal: break;
    case Vision::Protanopia: rgb = Mul(kProtan, rgb); break;
    case Vision::Deuteranopia: rgb = Mul(kDeutan, rgb); break;
    case Vision::Tritanopia: rgb = Mul(kTritan, rgb); break;
    case Vision::Greyscale: {
      // The weights are the Y row of kToXyz, so the grey has the luminance of the colour it
      // replaces.
      double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
      rgb = {y, y, y};
      break;
    }
  }
  // The simulations can leave the gamut a little; a screen clips there too.
  for (double& x : rgb) x = std::clamp(x, 0.0, 1.0);
  auto xyz = Mul(kToXyz, rgb);
  // Dividing by the white point brings white to about 1 on all three axes, which gives L near 100
  // with a and b near 0.
  double fx = F(xyz[0] / 0.95047), fy = F(xyz[1]), fz = F(xyz[2] / 1.08883);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

double DeltaE(const Color& x, const Color& y, Vision v) {
  Lab p = Seen(x, v), q = Seen(y, v);
  return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

}  // namespace unpark::test

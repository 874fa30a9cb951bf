/*
 * Shrinks an image by working out the sample positions of each axis once, then blending four
 * source pixels for each output pixel. The source must not lie in `out`, which is resized and
 * written while the source is read.
 */
#include "engine/backend/sdl/HalfSize.h"

#include <algorithm>
#include <cmath>

namespace unpark {

namespace {

// Where output pixel `i` samples the source: the lower source pixel, the upper one and the
// upper one's weight.
struct Tap {
  int lo, hi;
  float t;
};

// Going from 4 to 2, output 0 samples at 0.5 * 4 / 2 - 0.5 = 0.5: pixels 0 and 1, half each. Going
// from 5 to 2 it samples at 0.75, so pixel 1 weighs 0.75. At the edge both taps clamp to the last
// pixel.
std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    const float s = (float(i) + 0.5f) * float(from) / float(to) - 0.5f;
    const int lo = std::clamp(int(std::floor(s)), 0, from - 1);
    taps[size_t(i)] = {lo, std::min(lo + 1, from - 1), std::clamp(s - float(lo), 0.0f, 1.0f)};
  }
  return taps;
}

}  // namespace

void HalfSize(const unsigned char* src, int w, int h, int rowLength, std::vector<unsigned char>* out, int* outW,
              int* outH) {
  const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
  const std::vector<Tap> xs = Taps(w, nw), ys = Taps(h, nh);
  out->resize(size_t(nw) * size_t(nh) * 4);
  const size_t row = size_t(rowLength) * 4;
  for (int y = 0; y < nh; ++y) {
    const Tap ty = ys[size_t(y)];
    const unsigned char* r0 = src + size_t(ty.lo) * row;
    const unsigned char* r1 = src + size_t(ty.hi) * row;
    unsigned char* dst = out->data() + size_t(y) * size_t(nw) * 4;
    for (int x = 0; x < nw; ++x) {
      const Tap tx = xs[size_t(x)];
      for (int c = 0; c < 4; ++c) {
        const float top = float(r0[tx.lo * 4 + c]) + (float(r0[tx.hi * 4 + c]) - float(r0[tx.lo * 4 + c])) * tx.t;
        const float bottom = float(r1[tx.lo * 4 + c]) + (float(r1[tx.hi * 4 + c]) - float(r1[tx.lo * 4 + c])) * tx.t;
        // Weights within 0 to 1 keep the blend within the byte range, so rounding needs no clamp.
        dst[x * 4 + c] = static_cast<unsigned char>(std::lround(top + (bottom - top) * ty.t));
      }
    }
  }
  *outW = nw;
  *outH = nh;
}

}  // namespace unpark

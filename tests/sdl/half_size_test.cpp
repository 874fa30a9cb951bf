/*
 * Runs HalfSize over small RGBA images and compares the result with values worked out by hand.
 * Each case gives only the red channel; Image() adds three constant channels, so a mixed-up
 * channel order shows as well as a wrong average. An output edge is half the input's, rounded
 * down, but at least 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl/HalfSize.h"

namespace unpark::test {
namespace {

// One channel's values, row by row; the other three channels are 0, 100 and 255 throughout.
std::vector<unsigned char> Image(const std::vector<int>& red) {
  std::vector<unsigned char> img;
  for (int r : red) img.insert(img.end(), {static_cast<unsigned char>(r), 0, 100, 255});
  return img;
}

TEST(HalfSizeTest, EachPixelIsTheLinearSampleAtItsCentre) {
  struct Case {
    const char* what;
    int w, h, rowLength;
    std::vector<int> red;  // rowLength x h
    int outW, outH;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"even edges average pixel pairs", 4, 2, 4, {0, 10, 20, 40, 100, 110, 220, 240}, 2, 1, {55, 130}},
      {"an odd edge samples between its pixels", 3, 1, 3, {0, 30, 90}, 1, 1, {30}},
      {"a 5-wide row weights its neighbours", 5, 1, 5, {0, 40, 80, 120, 160}, 2, 1, {30, 130}},
      {"a one-pixel edge stays one pixel", 1, 4, 1, {0, 20, 40, 60}, 1, 2, {10, 50}},
      {"pixels past the width in a row are not read", 2, 2, 3, {10, 30, 255, 50, 70, 255}, 1, 1, {40}},
  };
  for (const Case& c : cases) {
    const std::vector<unsigned char> src = Image(c.red);
    std::vector<unsigned char> out;
    int w = 0, h = 0;
    HalfSize(src.data(), c.w, c.h, c.rowLength, &out, &w, &h);
    ASSERT_EQ(w, c.outW) << c.what;
    ASSERT_EQ(h, c.outH) << c.what;
    // Stops here on a wrong size, because the loop below indexes out by the expected pixel count.
    ASSERT_EQ(out.size(), size_t(w * h * 4)) << c.what;
    for (size_t i = 0; i < c.want.size(); ++i) {
      EXPECT_EQ(out[i * 4], c.want[i]) << c.what << " pixel " << i;
      EXPECT_EQ(out[i * 4 + 1], 0) << c.what;
      EXPECT_EQ(out[i * 4 + 2], 100) << c.what;
      EXPECT_EQ(out[i * 4 + 3], 255) << c.what;
    }
  }
}

}  // namespace
}  // namespace unpark::test

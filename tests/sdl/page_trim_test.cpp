#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/backend/sdl/ImageIO.h"
#include "engine/backend/sdl/PackedPage.h"
#include "engine/backend/sdl/SpriteAlpha.h"
#include "engine/backend/sdl/SpriteRegion.h"

namespace unpark::test {
namespace {

RgbaImage Blank(int w, int h) {
  RgbaImage img;
  img.width = w;
  img.height = h;
  img.pixels.reset(static_cast<unsigned char*>(std::calloc(size_t(w) * size_t(h) * 4, 1)));
  return img;
}

void Set(RgbaImage& img, int x, int y, int channel, unsigned char value) {
  img.pixels.get()[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + size_t(channel)] = value;
}

TEST(PageTrimTest, ContentExtentReachesTheLastNonZeroByteOfAnyChannel) {
  struct Case {
    const char* what;
    int x, y, channel;  // x < 0: nothing set
    int w, h;
  };
  const Case cases[] = {
      {"an empty image has no extent", -1, 0, 0, 0, 0},
      {"the top-left pixel", 0, 0, 3, 1, 1},
      // A clear pixel with colour still filters into its neighbours, so it is kept.
      {"colour under zero alpha counts", 9, 4, 0, 10, 5},
      {"the bottom-right corner", 39, 29, 3, 40, 30},
  };
  for (const Case& c : cases) {
    RgbaImage img = Blank(40, 30);
    if (c.x >= 0) Set(img, c.x, c.y, c.channel, 7);
    int w = -1, h = -1;
    ContentExtent(img.data(), img.width, img.height, 4, &w, &h);
    EXPECT_EQ(w, c.w) << c.what;
    EXPECT_EQ(h, c.h) << c.what;
  }
}

TEST(PageTrimTest, TrimmedEdgeKeepsAnAlignedClearMarginOrTheWholeEdge) {
  struct Case {
    int used, full, edge;
  };
  const Case cases[] = {
      {0, 2048, 64},        {1, 2048, 128},       {64, 2048, 128},  {1282, 2048, 1408},
      {1984, 2048, 2048},   {2048, 2048, 2048},   {10, 40, 40},
  };
  for (const Case& c : cases) {
    int edge = TrimmedEdge(c.used, c.full);
    EXPECT_EQ(edge, c.edge) << c.used << " of " << c.full;
    // Trimmed: a multiple of 64 with at least 64 clear pixels after the content.
    if (edge < c.full) {
      EXPECT_EQ(edge % 64, 0) << c.used;
      EXPECT_GE(edge - c.used, 64) << c.used;
    }
  }
}

TEST(PageTrimTest, AlphaPageKeepsOnlyTheOpacityOfTheUsedPartAndReadsClearOutsideIt) {
  RgbaImage img = Blank(300, 200);
  Set(img, 0, 0, 3, 255);
  Set(img, 120, 80, 3, 128);
  Set(img, 250, 150, 0, 99);  // colour without opacity: nothing to hit
  SpriteAlpha::AlphaPage page = SpriteAlpha::AlphaPage::From(img);
  EXPECT_EQ(page.width, 300);
  EXPECT_EQ(page.height, 200);
  EXPECT_EQ(page.keptWidth, 121);
  EXPECT_EQ(page.keptHeight, 81);
  EXPECT_EQ(page.alpha.size(), size_t(121 * 81));
  EXPECT_EQ(page.At(0, 0), 255);
  EXPECT_EQ(page.At(120, 80), 128);
  EXPECT_EQ(page.At(1, 0), 0);
  for (auto [x, y] : {std::pair{250, 150}, {121, 0}, {0, 81}, {-1, 0}, {299, 199}}) EXPECT_EQ(page.At(x, y), 0) << x << "," << y;
}

TEST(PageTrimTest, SpriteRegionHoldsTheFrameWithAnAlignedMarginInsideThePage) {
  struct Case {
    const char* what;
    int x, y, w, h;    // the frame in pixels on a 2048 x 1024 page
    PixelRect region;
  };
  const Case cases[] = {
      {"inside: widened to the margin both ways", 186, 102, 180, 180, {176, 88, 200, 208}},
      {"at the top-left corner: the page's edge", 2, 2, 180, 180, {0, 0, 192, 192}},
      {"at the bottom-right corner: the page's edge", 2048 - 30, 1024 - 20, 30, 20, {2008, 992, 40, 32}},
      {"on the margin's grid already: still a full margin round it", 64, 64, 64, 64, {56, 56, 80, 80}},
  };
  constexpr int m = kSpriteRegionMargin;
  for (const Case& c : cases) {
    PixelRect r = SpriteRegion(c.x / 2048.0f, c.y / 1024.0f, (c.x + c.w) / 2048.0f, (c.y + c.h) / 1024.0f, 2048, 1024);
    EXPECT_EQ(r.x, c.region.x) << c.what;
    EXPECT_EQ(r.y, c.region.y) << c.what;
    EXPECT_EQ(r.w, c.region.w) << c.what;
    EXPECT_EQ(r.h, c.region.h) << c.what;
    // Aligned, and a full margin of page pixels on every side the page has them.
    EXPECT_EQ(r.x % m, 0) << c.what;
    EXPECT_EQ(r.y % m, 0) << c.what;
    EXPECT_TRUE(r.x == 0 || c.x - r.x >= m) << c.what;
    EXPECT_TRUE(r.x + r.w == 2048 || r.x + r.w - (c.x + c.w) >= m) << c.what;
  }
}

TEST(PageTrimTest, PackedPageGivesBackExactlyThePixelsOfAnyRectAcrossTiles) {
  // Content in the first two bands (across every column) and one pixel far down; the tiles
  // between are empty. The last column is narrower than the others.
  const int w = 2 * PackedPage::kTileColumns + 44;
  RgbaImage img = Blank(w, 5 * PackedPage::kBandRows + 7);
  for (int y = 0; y < 2 * PackedPage::kBandRows; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) Set(img, x, y, c, static_cast<unsigned char>((x * 7 + y * 13 + c * 31) & 0xFF));
  Set(img, w - 1, img.height - 1, 3, 200);
  PackedPage page;
  ASSERT_TRUE(page.Pack(img));
  const int edge = PackedPage::kTileColumns;
  const PixelRect rects[] = {
      {0, 0, w, img.height},                              // the whole page
      {5, PackedPage::kBandRows - 3, 17, 40},             // across two bands in one column
      {edge - 6, 10, 12, 30},                             // across a column edge
      {edge - 6, PackedPage::kBandRows - 2, edge + 20, 9},  // across bands and three columns
      {w - 10, 100, 10, img.height - 100},                // the narrow column down to the far pixel
  };
  for (const PixelRect& r : rects) {
    std::vector<unsigned char> got;
    ASSERT_TRUE(page.Read(r, &got)) << r.x << "," << r.y;
    ASSERT_EQ(got.size(), size_t(r.w) * size_t(r.h) * 4);
    for (int y = 0; y < r.h; ++y)
      ASSERT_EQ(0, std::memcmp(got.data() + size_t(y) * size_t(r.w) * 4,
                               img.data() + (size_t(r.y + y) * size_t(w) + size_t(r.x)) * 4, size_t(r.w) * 4))
          << "row " << r.y + y << " of the rect at " << r.x << "," << r.y;
  }
  std::vector<unsigned char> got;
  for (const PixelRect& r : {PixelRect{-1, 0, 5, 5}, PixelRect{w - 4, 0, 5, 5}, PixelRect{0, img.height - 2, 5, 5}, PixelRect{0, 0, 0, 5}})
    EXPECT_FALSE(page.Read(r, &got)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

}  // namespace
}  // namespace unpark::test

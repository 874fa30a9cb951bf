#pragma once
// The part of an atlas page a sprite's own texture is cut from: its frame widened by a margin of the
// page's real neighbouring pixels and aligned to that margin, so that filtering and the first mip
// levels (down to 1/8 size) read the same pixels as they would on the whole page.
namespace unpark {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

constexpr int kSpriteRegionMargin = 8;

// (u0, v0)-(u1, v1): the frame on a `pageW` x `pageH` page, 0..1, v down.
PixelRect SpriteRegion(float u0, float v0, float u1, float v1, int pageW, int pageH);

}  // namespace unpark

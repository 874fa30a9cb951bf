#pragma once
// A decoded atlas page kept compressed in tiles of rows and columns (a 2048 x 2048 page of sprites
// packs into well under a megabyte), so that a sprite first drawn later is cut from it by unpacking
// only the tiles it covers, instead of decoding the PNG again, and the page's pixels are never
// held whole for long.
#include <vector>

#include "engine/backend/sdl/ImageIO.h"
#include "engine/backend/sdl/SpriteRegion.h"

namespace unpark {

class PackedPage {
 public:
  static constexpr int kBandRows = 32;
  static constexpr int kTileColumns = 256;

  // False when the image cannot be packed (no memory for the compressor).
  bool Pack(const RgbaImage& img);
  // The rect's pixels, rows top to bottom, 4 bytes a pixel; false when `r` is not inside the page
  // or a tile does not unpack.
  bool Read(const PixelRect& r, std::vector<unsigned char>* out) const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0, height_ = 0, columns_ = 0;
  // Band by band, each band's tiles left to right; empty: every byte of the tile is zero.
  std::vector<std::vector<unsigned char>> tiles_;
};

}  // namespace unpark

/*
 * Cuts a page into tiles, compresses each one by itself with zlib, and later rebuilds any
 * rectangle from the tiles it touches. Pack and Read share the tile order, band by band and left
 * to right, and both work out the smaller size of tiles at the right and bottom edges from the
 * page size. Read relies on every tile being in its place, which holds once Pack has returned
 * true.
 */
#include "engine/backend/sdl/PackedPage.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace unpark {

bool PackedPage::Pack(const RgbaImage& img) {
  width_ = img.width;
  height_ = img.height;
  // Rounds up, so a page 600 pixels wide has 3 columns, the last 88 pixels wide.
  columns_ = (img.width + kTileColumns - 1) / kTileColumns;
  tiles_.clear();
  const size_t row = size_t(img.width) * 4;
  std::vector<unsigned char> tile;
  for (int y = 0; y < img.height; y += kBandRows) {
    const int rows = std::min(kBandRows, img.height - y);
    for (int x = 0; x < img.width; x += kTileColumns) {
      const size_t tileRow = size_t(std::min(kTileColumns, img.width - x)) * 4;
      tile.resize(size_t(rows) * tileRow);
      for (int r = 0; r < rows; ++r)
        std::memcpy(tile.data() + size_t(r) * tileRow, img.data() + size_t(y + r) * row + size_t(x) * 4, tileRow);
      std::vector<unsigned char> packed;
      // Atlases leave much of a page clear: empty tiles cost nothing.
      if (std::any_of(tile.begin(), tile.end(), [](unsigned char b) { return b != 0; })) {
        // The output buffer must hold the worst case before compressing; `size` then returns the
        // real length.
        uLongf size = compressBound(uLong(tile.size()));
        packed.resize(size);
        // The fastest level: packing happens on the frame that first needs the page.
        if (compress2(packed.data(), &size, tile.data(), uLong(tile.size()), 1) != Z_OK) return false;
        packed.resize(size);
        packed.shrink_to_fit();
      }
      // Empty tiles are stored too, since Read finds a tile by its index.
      tiles_.push_back(std::move(packed));
    }
  }
  return true;
}

bool PackedPage::Read(const PixelRect& r, std::vector<unsigned char>* out) const {
  if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > width_ || r.y + r.h > height_) return false;
  const size_t outRow = size_t(r.w) * 4;
  // Starts as zeros, so that empty tiles can be skipped below.
  out->assign(outRow * size_t(r.h), 0);
  std::vector<unsigned char> tile;
  // The last row is inclusive: y 30 with height 10 ends at row 39 and covers bands 0 and 1.
  for (int b = r.y / kBandRows; b <= (r.y + r.h - 1) / kBandRows; ++b) {
    const int y0 = b * kBandRows, rows = std::min(kBandRows, height_ - y0);
    for (int c = r.x / kTileColumns; c <= (r.x + r.w - 1) / kTileColumns; ++c) {
      const std::vector<unsigned char>& packed = tiles_[size_t(b) * size_t(columns_) + size_t(c)];
      if (packed.empty()) continue;
      const int x0 = c * kTileColumns, tileW = std::min(kTileColumns, width_ - x0);
      const size_t tileRow = size_t(tileW) * 4;
      tile.resize(size_t(rows) * tileRow);
      uLongf size = uLongf(tile.size());
      // A tile must unpack to exactly its expected size, or the copy below would read stale bytes.
      if (uncompress(tile.data(), &size, packed.data(), uLong(packed.size())) != Z_OK || size != tile.size())
        return false;
      // The part of the tile inside the rectangle, in page coordinates; subtracting each origin
      // gives the offsets in both buffers.
      const int fromX = std::max(x0, r.x), toX = std::min(x0 + tileW, r.x + r.w);
      for (int y = std::max(y0, r.y); y < std::min(y0 + rows, r.y + r.h); ++y)
        std::memcpy(out->data() + size_t(y - r.y) * outRow + size_t(fromX - r.x) * 4,
                    tile.data() + size_t(y - y0) * tileRow + size_t(fromX - x0) * 4, size_t(toX - fromX) * 4);
    }
  }
  return true;
}

}  // namespace unpark

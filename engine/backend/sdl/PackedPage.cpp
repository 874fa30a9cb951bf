#include "engine/backend/sdl/PackedPage.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace unpark {

bool PackedPage::Pack(const RgbaImage& img) {
  width_ = img.width;
  height_ = img.height;
  bands_.clear();
  const size_t row = size_t(img.width) * 4;
  for (int y = 0; y < img.height; y += kBandRows) {
    const int rows = std::min(kBandRows, img.height - y);
    const unsigned char* src = img.data() + size_t(y) * row;
    const size_t bytes = size_t(rows) * row;
    std::vector<unsigned char> band;
    // Atlases are packed from the top: the bands below are empty and cost nothing.
    if (std::any_of(src, src + bytes, [](unsigned char b) { return b != 0; })) {
      uLongf packed = compressBound(uLong(bytes));
      band.resize(packed);
      // The fastest level: packing happens on the frame that first needs the page.
      if (compress2(band.data(), &packed, src, uLong(bytes), 1) != Z_OK) return false;
      band.resize(packed);
      band.shrink_to_fit();
    }
    bands_.push_back(std::move(band));
  }
  return true;
}

bool PackedPage::Read(const PixelRect& r, std::vector<unsigned char>* out) const {
  if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x + r.w > width_ || r.y + r.h > height_) return false;
  const size_t row = size_t(width_) * 4, outRow = size_t(r.w) * 4;
  out->assign(outRow * size_t(r.h), 0);
  std::vector<unsigned char> band;
  for (int b = r.y / kBandRows; b <= (r.y + r.h - 1) / kBandRows; ++b) {
    if (bands_[size_t(b)].empty()) continue;
    const int y0 = b * kBandRows, rows = std::min(kBandRows, height_ - y0);
    band.resize(size_t(rows) * row);
    uLongf size = uLongf(band.size());
    if (uncompress(band.data(), &size, bands_[size_t(b)].data(), uLong(bands_[size_t(b)].size())) != Z_OK ||
        size != band.size())
      return false;
    for (int y = std::max(y0, r.y); y < std::min(y0 + rows, r.y + r.h); ++y)
      std::memcpy(out->data() + size_t(y - r.y) * outRow, band.data() + size_t(y - y0) * row + size_t(r.x) * 4, outRow);
  }
  return true;
}

}  // namespace unpark

/*
 * Wraps stb for reading and writing PNG files, and works out how much of an image is worth
 * keeping. ContentExtent finds the used corner, and TrimmedEdge turns one side of it into a size
 * with room for filtering.
 */
#include "engine/backend/sdl/ImageIO.h"

#include <algorithm>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace unpark {

bool LoadPng(const std::string& path, RgbaImage* out) {
  int w = 0, h = 0, n = 0;
  // The 4 asks for RGBA whatever the file holds; `n` receives the file's own channel count and is
  // not used.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) return false;
  out->width = w;
  out->height = h;
  out->pixels.reset(data);  // stb allocates with malloc
  return true;
}

void ContentExtent(const unsigned char* pixels, int width, int height, int channels, int* usedWidth,
                   int* usedHeight) {
  int usedW = 0, usedH = 0;
  const size_t row = size_t(width) * size_t(channels);
  for (int y = 0; y < height; ++y) {
    const unsigned char* p = pixels + size_t(y) * row;
    // The last non-zero byte of the row decides its extent.
    size_t last = row;
    while (last > 0 && p[last - 1] == 0) --last;
    if (last == 0) continue;
    usedH = y + 1;
    // Rounds bytes up to whole pixels: with 4 channels, a last used byte count of 5 means 2
    // pixels. An image of zeros ends as 0 x 0.
    usedW = std::max(usedW, int((last + size_t(channels) - 1) / size_t(channels)));
  }
  *usedWidth = usedW;
  *usedHeight = usedH;
}

// For example 100 of 2048 gives 128 + 64 = 192, 0 gives 64, and 2000 is capped at 2048.
int TrimmedEdge(int used, int full) {
  constexpr int kStep = 64;
  return std::min(full, (std::max(used, 0) + kStep - 1) / kStep * kStep + kStep);
}

bool WritePng(const std::string& path, int width, int height, const unsigned char* rows) {
  return stbi_write_png(path.c_str(), width, height, 4, rows, width * 4) != 0;
}

}  // namespace unpark

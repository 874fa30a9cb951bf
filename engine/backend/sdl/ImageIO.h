#pragma once
// PNG reading and writing (stb, compiled privately into this library so that other users of stb
// in the same program cannot clash).
#include <cstdlib>
#include <memory>
#include <string>

namespace unpark {

struct RgbaImage {
  struct Free {
    void operator()(unsigned char* p) const { std::free(p); }
  };
  int width = 0, height = 0;
  // Rows top to bottom, 4 bytes a pixel: the decoder's own buffer, so a page is never held twice.
  std::unique_ptr<unsigned char, Free> pixels;
  const unsigned char* data() const { return pixels.get(); }
};

bool LoadPng(const std::string& path, RgbaImage* out);

// The top-left width and height outside which every byte of `pixels` (`width` x `height`,
// `channels` bytes a pixel) is zero. Atlas pages are packed from the top-left, so the rest is
// empty and need not be kept.
void ContentExtent(const unsigned char* pixels, int width, int height, int channels, int* usedWidth, int* usedHeight);
// An edge that keeps `used` of `full` pixels: rounded up to 64 with 64 empty pixels more, so
// that the first mip levels (down to 1/64) filter and clamp as they would over the whole image.
int TrimmedEdge(int used, int full);
// `rows` top to bottom, 4 bytes a pixel.
bool WritePng(const std::string& path, int width, int height, const unsigned char* rows);

}  // namespace unpark

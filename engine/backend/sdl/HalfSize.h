#pragma once
// The next smaller level of a texture's mipmap chain, worked out on the CPU. Software GL makes
// each level with a draw it must wait for (about 4 ms a sprite); this is a few microseconds.
#include <vector>

namespace unpark {

// Halves an RGBA image (4 bytes a pixel, rows `rowLength` pixels apart) to
// max(1, w / 2) x max(1, h / 2), as a linear blit does: each pixel is the bilinear sample of the
// source at the pixel's centre, so that an even edge averages pixel pairs.
void HalfSize(const unsigned char* src, int w, int h, int rowLength, std::vector<unsigned char>* out, int* outW,
              int* outH);

}  // namespace unpark

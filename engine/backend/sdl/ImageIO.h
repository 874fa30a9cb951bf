#pragma once
// PNG reading and writing (stb, compiled privately into this library so that other users of stb
// in the same program cannot clash).
#include <string>
#include <vector>

namespace unpark {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // rows top to bottom, 4 bytes a pixel
};

bool LoadPng(const std::string& path, RgbaImage* out);
// `rows` top to bottom, 4 bytes a pixel.
bool WritePng(const std::string& path, int width, int height, const unsigned char* rows);

}  // namespace unpark

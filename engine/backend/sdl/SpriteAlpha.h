#pragma once
// Reads sprite opacity for the UI's alpha hit test: the sprite's page (atlas or loose PNG) is
// decoded once and kept, and a point of the frame is looked up in it.
#include <map>
#include <string>

#include "engine/backend/sdl/ImageIO.h"

namespace unpark {

class SpriteAlpha {
 public:
  // (u, v) in 0..1 over the sprite's frame, v down from its top. False when the pixels are unknown.
  bool Sample(const std::string& sprite, float u, float v, float* alpha);

 private:
  const RgbaImage* Page(const std::string& path);
  std::map<std::string, RgbaImage> pages_;
  std::map<std::string, bool> missing_;
};

}  // namespace unpark

#pragma once
// Reads sprite opacity for the UI's alpha hit test: the sprite's page (atlas or loose PNG) is
// decoded once and its opacity kept (one byte a pixel, without the empty right and bottom), and a
// point of the frame is looked up in it.
#include <map>
#include <string>
#include <vector>

#include "engine/backend/sdl/ImageIO.h"

namespace unpark {

class SpriteAlpha {
 public:
  // (u, v) in 0..1 over the sprite's frame, v down from its top. False when the pixels are unknown.
  bool Sample(const std::string& sprite, float u, float v, float* alpha);

  // The opacity of an image: a point outside the kept part is clear.
  struct AlphaPage {
    int width = 0, height = 0;          // the image's
    int keptWidth = 0, keptHeight = 0;  // from the top-left
    std::vector<unsigned char> alpha;   // keptWidth x keptHeight, rows top to bottom
    static AlphaPage From(const RgbaImage& img);
    unsigned char At(int x, int y) const;
  };

 private:
  const AlphaPage* Page(const std::string& path);
  std::map<std::string, AlphaPage> pages_;
  std::map<std::string, bool> missing_;
};

}  // namespace unpark

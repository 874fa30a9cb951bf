#pragma once
// Where sprite pixels come from. The atlas loader implements this (sprite name → atlas page and
// the frame's rect on it) and installs itself; the renderer asks it first and then falls back to a
// loose file "assets/<sprite>.png", then to a plain tinted rounded rectangle.
#include <string>

namespace unpark {

struct SpriteFrame {
  std::string pagePath;           // a PNG file holding the page (absolute, or under the assets root)
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the frame on the page, 0..1, v down from the page's top
  int width = 0, height = 0;      // the frame's size in pixels (for native-size widgets)
};

class SpriteSource {
 public:
  virtual ~SpriteSource() = default;
  // False when the sprite is unknown to this source.
  virtual bool Find(const std::string& sprite, SpriteFrame* out) const = 0;

  // The installed source (not owned), or null.
  static SpriteSource* Get();
  static void Set(SpriteSource* source);
};

}  // namespace unpark

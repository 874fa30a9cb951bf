#pragma once
// Sprite name → GL texture and the frame's uv rect: from the installed SpriteSource (atlas pages),
// else from a loose "assets/<sprite>.png". Misses are remembered so that a missing sprite costs one
// lookup per name, not a file probe per frame.
// A screen draws a small part of an atlas, so an atlas sprite gets a texture of its own, cut from
// the page (see SpriteRegion) the first time it is drawn; the page is decoded once and kept packed
// for the sprites drawn later (see PackedPage). An atlas sprite not drawn for a minute of drawn
// frames gives its texture back (cutting it again takes about half a millisecond), so that the
// sprites an evening's screens have shown do not all stay in memory. A loose image is one texture
// without its empty right and bottom, kept.
#include <map>
#include <string>

#include <epoxy/gl.h>

#include "engine/backend/sdl/PackedPage.h"

namespace unpark {

struct SpriteTexture {
  GLuint texture = 0;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v down from the texture's top
  int width = 0, height = 0;
};

class SpriteTextures {
 public:
  SpriteTextures() = default;
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;
  ~SpriteTextures();
  // About a minute at 60 frames a second.
  static constexpr int kIdleFrames = 3600;

  // False when the sprite has no pixels anywhere (the caller draws a placeholder). The texture is
  // good until the next EndFrame.
  bool Find(const std::string& sprite, SpriteTexture* out);
  // Once per drawn frame, after its draws: drops the atlas sprites idle for `maxIdleFrames`.
  void EndFrame(int maxIdleFrames = kIdleFrames);

 private:
  struct PageEntry {
    GLuint texture = 0;
    int width = 0, height = 0;                // the image's
    int textureWidth = 0, textureHeight = 0;  // the part uploaded, from the top-left
  };
  const PageEntry& Page(const std::string& path);
  // The atlas page, decoded and packed the first time; null when it cannot be read.
  const PackedPage* Packed(const std::string& path);
  std::map<std::string, PageEntry> pages_;  // loose images by file; texture 0 = could not load
  std::map<std::string, PackedPage> packed_;  // atlas pages by file
  std::map<std::string, bool> unreadable_;
  struct Region {
    SpriteTexture tex;  // a texture of its own
    long long lastUsed = 0;
  };
  std::map<std::string, Region> regions_;          // atlas sprites
  std::map<std::string, SpriteTexture> sprites_;  // loose images' sprites (their page's texture)
  std::map<std::string, bool> missing_;
  long long frame_ = 0;
};

}  // namespace unpark

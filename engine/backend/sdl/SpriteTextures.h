#pragma once
// Sprite name → GL texture and the frame's uv rect: from the installed SpriteSource (atlas pages),
// else from a loose "assets/<sprite>.png". Misses are remembered so that a missing sprite costs one
// lookup per name, not a file probe per frame.
// A screen draws a small part of an atlas, so an atlas sprite gets a texture of its own, cut from
// the page (see SpriteRegion) the first time it is drawn; the page is decoded once and kept packed
// for the sprites drawn later (see PackedPage). A loose image is one texture without its empty
// right and bottom.
#include <map>
#include <string>
#include <vector>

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
  // False when the sprite has no pixels anywhere (the caller draws a placeholder).
  bool Find(const std::string& sprite, SpriteTexture* out);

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
  std::vector<GLuint> regions_;  // the atlas sprites' own textures
  std::map<std::string, SpriteTexture> sprites_;
  std::map<std::string, bool> missing_;
};

}  // namespace unpark

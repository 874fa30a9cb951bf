#pragma once
// Sprite name → GL texture and the frame's uv rect: from the installed SpriteSource (atlas pages),
// else from a loose "assets/<sprite>.png". Pages load once; misses are remembered so that a missing
// sprite costs one lookup per name, not a file probe per frame. A page's texture leaves out its empty
// right and bottom (atlases are packed from the top-left), which the uv rects are scaled for.
#include <map>
#include <string>

#include <epoxy/gl.h>

namespace unpark {

struct SpriteTexture {
  GLuint texture = 0;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v down from the page's top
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
  std::map<std::string, PageEntry> pages_;  // by file; texture 0 = could not load
  std::map<std::string, SpriteTexture> sprites_;
  std::map<std::string, bool> missing_;
};

}  // namespace unpark

#include "engine/backend/sdl/SpriteTextures.h"

#include <cstdio>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/SpriteSource.h"
#include "engine/backend/sdl/ImageIO.h"

namespace unpark {

SpriteTextures::~SpriteTextures() {
  for (auto& [path, p] : pages_)
    if (p.texture) glDeleteTextures(1, &p.texture);
}

GLuint SpriteTextures::Page(const std::string& path, int* w, int* h) {
  auto it = pages_.find(path);
  if (it == pages_.end()) {
    PageEntry e;
    RgbaImage img;
    if (LoadPng(path, &img)) {
      glGenTextures(1, &e.texture);
      glBindTexture(GL_TEXTURE_2D, e.texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   img.pixels.data());
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      e.width = img.width;
      e.height = img.height;
    } else {
      Log::Error("renderer: cannot read the image " + path);
    }
    it = pages_.emplace(path, e).first;
  }
  *w = it->second.width;
  *h = it->second.height;
  return it->second.texture;
}

bool SpriteTextures::Find(const std::string& sprite, SpriteTexture* out) {
  if (sprite.empty()) return false;
  if (auto it = sprites_.find(sprite); it != sprites_.end()) {
    *out = it->second;
    return true;
  }
  if (missing_.count(sprite)) return false;
  SpriteTexture t;
  SpriteFrame f;
  int pw = 0, ph = 0;
  if (SpriteSource* src = SpriteSource::Get(); src && src->Find(sprite, &f)) {
    std::string path = f.pagePath;
    if (!path.empty() && path[0] != '/') path = Paths::AssetsRoot() + "/" + path;
    t.texture = Page(path, &pw, &ph);
    t.u0 = f.u0;
    t.v0 = f.v0;
    t.u1 = f.u1;
    t.v1 = f.v1;
    t.width = f.width;
    t.height = f.height;
  } else {
    std::string name = sprite;
    for (char& c : name)
      if (c == '\\') c = '/';
    if (name.find("..") == std::string::npos) {
      std::string path = Paths::AssetsRoot() + "/" + name + (name.ends_with(".png") ? "" : ".png");
      FILE* probe = std::fopen(path.c_str(), "rb");
      if (probe) {
        std::fclose(probe);
        t.texture = Page(path, &pw, &ph);
        t.width = pw;
        t.height = ph;
      }
    }
  }
  if (!t.texture) {
    missing_[sprite] = true;
    return false;
  }
  sprites_[sprite] = t;
  *out = t;
  return true;
}

}  // namespace unpark

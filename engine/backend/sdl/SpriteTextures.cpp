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

const SpriteTextures::PageEntry& SpriteTextures::Page(const std::string& path) {
  auto it = pages_.find(path);
  if (it != pages_.end()) return it->second;
  PageEntry e;
  RgbaImage img;
  if (LoadPng(path, &img)) {
    int usedW = 0, usedH = 0;
    ContentExtent(img.data(), img.width, img.height, 4, &usedW, &usedH);
    e.width = img.width;
    e.height = img.height;
    e.textureWidth = TrimmedEdge(usedW, img.width);
    e.textureHeight = TrimmedEdge(usedH, img.height);
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, img.width);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.textureWidth, e.textureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  } else {
    Log::Error("renderer: cannot read the image " + path);
  }
  return pages_.emplace(path, e).first->second;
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
  // From the image's uv to the uploaded part's.
  auto scaled = [](float uv, int imageEdge, int textureEdge) {
    return textureEdge > 0 ? uv * float(imageEdge) / float(textureEdge) : uv;
  };
  if (SpriteSource* src = SpriteSource::Get(); src && src->Find(sprite, &f)) {
    std::string path = f.pagePath;
    if (!path.empty() && path[0] != '/') path = Paths::AssetsRoot() + "/" + path;
    const PageEntry& p = Page(path);
    t.texture = p.texture;
    t.u0 = scaled(f.u0, p.width, p.textureWidth);
    t.v0 = scaled(f.v0, p.height, p.textureHeight);
    t.u1 = scaled(f.u1, p.width, p.textureWidth);
    t.v1 = scaled(f.v1, p.height, p.textureHeight);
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
        const PageEntry& p = Page(path);
        t.texture = p.texture;
        t.u1 = scaled(1, p.width, p.textureWidth);
        t.v1 = scaled(1, p.height, p.textureHeight);
        t.width = p.width;
        t.height = p.height;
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

#include "engine/backend/sdl/SpriteAlpha.h"

#include <algorithm>

#include "engine/Paths.h"
#include "engine/SpriteSource.h"

namespace unpark {

const RgbaImage* SpriteAlpha::Page(const std::string& path) {
  if (auto it = pages_.find(path); it != pages_.end()) return &it->second;
  if (missing_.count(path)) return nullptr;
  RgbaImage img;
  if (!LoadPng(path, &img) || img.width <= 0 || img.height <= 0) {
    missing_[path] = true;
    return nullptr;
  }
  return &(pages_[path] = std::move(img));
}

bool SpriteAlpha::Sample(const std::string& sprite, float u, float v, float* alpha) {
  SpriteFrame f;
  std::string path;
  if (SpriteSource* src = SpriteSource::Get(); src && src->Find(sprite, &f)) {
    path = f.pagePath;
    if (!path.empty() && path[0] != '/') path = Paths::AssetsRoot() + "/" + path;
  } else {
    std::string name = sprite;
    for (char& c : name)
      if (c == '\\') c = '/';
    if (name.find("..") != std::string::npos) return false;
    path = Paths::AssetsRoot() + "/" + name + (name.ends_with(".png") ? "" : ".png");
  }
  const RgbaImage* page = Page(path);
  if (!page) return false;
  float pu = f.u0 + (f.u1 - f.u0) * std::clamp(u, 0.0f, 1.0f);
  float pv = f.v0 + (f.v1 - f.v0) * std::clamp(v, 0.0f, 1.0f);
  int x = std::clamp(int(pu * float(page->width)), 0, page->width - 1);
  int y = std::clamp(int(pv * float(page->height)), 0, page->height - 1);
  *alpha = float(page->pixels[(size_t(y) * size_t(page->width) + size_t(x)) * 4 + 3]) / 255.0f;
  return true;
}

}  // namespace unpark

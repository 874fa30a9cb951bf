/*
 * Tells how opaque a sprite is at one point. Sample turns the sprite's name into an image path and
 * a uv frame, Page gets that image's opacity from pages_ or decodes it, and AlphaPage::At reads a
 * single byte. A path that fails to decode goes into missing_, so it is not tried again.
 */
#include "engine/backend/sdl/SpriteAlpha.h"

#include <algorithm>

#include "engine/Paths.h"
#include "engine/SpriteSource.h"

namespace unpark {

SpriteAlpha::AlphaPage SpriteAlpha::AlphaPage::From(const RgbaImage& img) {
  AlphaPage p;
  p.width = img.width;
  p.height = img.height;
  std::vector<unsigned char> all(size_t(img.width) * size_t(img.height));
  for (size_t i = 0; i < all.size(); ++i) all[i] = img.data()[i * 4 + 3];
  ContentExtent(all.data(), img.width, img.height, 1, &p.keptWidth, &p.keptHeight);
  p.alpha.resize(size_t(p.keptWidth) * size_t(p.keptHeight));
  for (int y = 0; y < p.keptHeight; ++y)
    std::copy_n(all.data() + size_t(y) * size_t(img.width), p.keptWidth, p.alpha.data() + size_t(y) * size_t(p.keptWidth));
  return p;
}

unsigned char SpriteAlpha::AlphaPage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= keptWidth || y >= keptHeight) return 0;
  return alpha[size_t(y) * size_t(keptWidth) + size_t(x)];
}

const SpriteAlpha::AlphaPage* SpriteAlpha::Page(const std::string& path) {
  if (auto it = pages_.find(path); it != pages_.end()) return &it->second;
  if (missing_.count(path)) return nullptr;
  RgbaImage img;
  if (!LoadPng(path, &img) || img.width <= 0 || img.height <= 0) {
    missing_[path] = true;
    return nullptr;
  }
  // Map elements do not move when others are added, so a returned page pointer outlives later
  // loads.
  return &(pages_[path] = AlphaPage::From(img));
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
  const AlphaPage* page = Page(path);
  if (!page) return false;
  float pu = f.u0 + (f.u1 - f.u0) * std::clamp(u, 0.0f, 1.0f);
  float pv = f.v0 + (f.v1 - f.v0) * std::clamp(v, 0.0f, 1.0f);
  // uv spans the whole image, so it scales by width and not keptWidth; At answers 0 for the
  // trimmed part. On a 64 pixel page, pu = 1 gives 64, which the clamp brings back to 63.
  int x = std::clamp(int(pu * float(page->width)), 0, page->width - 1);
  int y = std::clamp(int(pv * float(page->height)), 0, page->height - 1);
  *alpha = float(page->At(x, y)) / 255.0f;
  return true;
}

}  // namespace unpark

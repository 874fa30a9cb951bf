/*
 * Turns a sprite name into a GL texture and a uv rect. Find looks in the caches by name, then asks
 * the SpriteSource, whose page Packed decodes and from which a region is cut and uploaded; a name
 * the source does not know goes through Page as a loose file. Region textures belong to regions_
 * and EndFrame deletes the idle ones, while a loose image's texture belongs to pages_ and sprites_
 * only repeats its id. The GL context must be current for uploads, for EndFrame and for the
 * destructor.
 */
#include "engine/backend/sdl/SpriteTextures.h"

#include <cstdio>
#include <vector>

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/SpriteSource.h"
#include "engine/backend/sdl/HalfSize.h"
#include "engine/backend/sdl/IdleDrop.h"
#include "engine/backend/sdl/ImageIO.h"
#include "engine/backend/sdl/SpriteRegion.h"

namespace unpark {

namespace {

// The top-left w x h pixels of rows `rowLength` pixels long as a mipmapped texture. The smaller
// levels are made here rather than by the driver, whose software version waits on a draw for each.
GLuint Upload(const unsigned char* pixels, int rowLength, int w, int h) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Lets GL step over the rest of each longer source row. It goes back to 0 right after level 0,
  // because the smaller levels are tightly packed and other uploads expect the default.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  std::vector<unsigned char> level, next;
  const unsigned char* from = pixels;
  // Runs down to 1 x 1, since the mipmap filter needs the full chain. HalfSize reads one buffer
  // and writes the other, and the swap makes the new level the next source.
  for (int n = 1, row = rowLength; w > 1 || h > 1; ++n) {
    HalfSize(from, w, h, row, &next, &w, &h);
    level.swap(next);
    glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    from = level.data();
    row = w;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

SpriteTextures::~SpriteTextures() {
  for (auto& [path, p] : pages_)
    if (p.texture) glDeleteTextures(1, &p.texture);
  // sprites_ is left out: its ids are those of pages_, already deleted above.
  for (auto& [name, r] : regions_) glDeleteTextures(1, &r.tex.texture);
}

void SpriteTextures::EndFrame(int maxIdleFrames) {
  ++frame_;
  DropIdle(regions_, frame_, maxIdleFrames, [](Region& r) { glDeleteTextures(1, &r.tex.texture); });
}

const PackedPage* SpriteTextures::Packed(const std::string& path) {
  if (auto it = packed_.find(path); it != packed_.end()) return &it->second;
  if (unreadable_.count(path)) return nullptr;
  RgbaImage img;
  PackedPage page;
  if (!LoadPng(path, &img) || img.width <= 0 || img.height <= 0 || !page.Pack(img)) {
    Log::Error("renderer: cannot read the image " + path);
    unreadable_[path] = true;
    return nullptr;
  }
  return &(packed_[path] = std::move(page));
}

// A failed load is stored too, with texture 0, so the file is read and the error logged once.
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
    e.texture = Upload(img.data(), img.width, e.textureWidth, e.textureHeight);
  } else {
    Log::Error("renderer: cannot read the image " + path);
  }
  return pages_.emplace(path, e).first->second;
}

bool SpriteTextures::Find(const std::string& sprite, SpriteTexture* out) {
  if (sprite.empty()) return false;
  if (auto it = regions_.find(sprite); it != regions_.end()) {
    // Marks the region as used in this frame, which keeps EndFrame from dropping it.
    it->second.lastUsed = frame_;
    *out = it->second.tex;
    return true;
  }
  if (auto it = sprites_.find(sprite); it != sprites_.end()) {
    *out = it->second;
    return true;
  }
  if (missing_.count(sprite)) return false;
  SpriteTexture t;
  bool region = false;
  SpriteFrame f;
  // From a loose image's uv to its uploaded part's.
  auto scaled = [](float uv, int imageEdge, int textureEdge) {
    return textureEdge > 0 ? uv * float(imageEdge) / float(textureEdge) : uv;
  };
  if (SpriteSource* src = SpriteSource::Get(); src && src->Find(sprite, &f)) {
    std::string path = f.pagePath;
    if (!path.empty() && path[0] != '/') path = Paths::AssetsRoot() + "/" + path;
    std::vector<unsigned char> pixels;
    if (const PackedPage* page = Packed(path)) {
      const PixelRect r = SpriteRegion(f.u0, f.v0, f.u1, f.v1, page->width(), page->height());
      if (page->Read(r, &pixels)) {
        t.texture = Upload(pixels.data(), r.w, r.w, r.h);
        region = true;
        // The frame in the region's own uv.
        auto local = [](float uv, int pageEdge, int from, int edge) { return (uv * float(pageEdge) - float(from)) / float(edge); };
        // Example: u 0.25 to 0.3125 on a 1024 pixel page is pixels 256 to 320; the region runs
        // from 248 to 328, so r.w is 80 and the local u is 0.1 to 0.9. A frame with u0 above u1
        // keeps its reversed order.
        t.u0 = local(f.u0, page->width(), r.x, r.w);
        t.v0 = local(f.v0, page->height(), r.y, r.h);
        t.u1 = local(f.u1, page->width(), r.x, r.w);
        t.v1 = local(f.v1, page->height(), r.y, r.h);
      }
    }
    t.width = f.width;
    t.height = f.height;
  } else {
    std::string name = sprite;
    for (char& c : name)
      if (c == '\\') c = '/';
    if (name.find("..") == std::string::npos) {
      std::string path = Paths::AssetsRoot() + "/" + name + (name.ends_with(".png") ? "" : ".png");
      // Checks that the file exists first, so an absent sprite does not reach Page and log an
      // error.
      FILE* probe = std::fopen(path.c_str(), "rb");
      if (probe) {
        std::fclose(probe);
        const PageEntry& p = Page(path);
        t.texture = p.texture;
        // The uv still covers the whole image: 100 pixels wide with 80 uploaded gives u1 = 1.25,
        // and what lies past 1 reads the clamped edge texels.
        t.u1 = scaled(1, p.width, p.textureWidth);
        t.v1 = scaled(1, p.height, p.textureHeight);
        t.width = p.width;
        t.height = p.height;
      }
    }
  }
  // Also reached when an atlas page cannot be read: a sprite the source knows does not fall back
  // to a loose file. The name then stays missing for the life of this object.
  if (!t.texture) {
    missing_[sprite] = true;
    return false;
  }
  if (region) regions_[sprite] = {t, frame_};
  else sprites_[sprite] = t;
  *out = t;
  return true;
}

}  // namespace unpark

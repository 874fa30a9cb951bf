/*
 * Answers sprite requests from packed atlases in two ways. Find returns a frame at once, reading
 * the atlas itself if need be, while Load passes the request to SpriteLoadTweaks and reports
 * through a callback. Both first use TryGetPathInAtlas to turn the sprite path into an atlas key
 * and a handle path. Install registers one instance per World for both uses.
 */
#include "framework/ui/AtlasSprites.h"

#include "engine/Log.h"
#include "engine/World.h"
#include "framework/SpriteLoadTweaks.h"
#include "framework/ui/Assets.h"

namespace unpark {

bool AtlasSprites::Find(const std::string& sprite, SpriteFrame* out) const {
  SpriteLoadTweaks* tweaks = SpriteLoadTweaks::Ins();
  std::string atlasKey, handlePath;
  if (!tweaks->TryGetPathInAtlas(sprite, atlasKey, handlePath)) return false;
  auto entry = tweaks->m_ConfigAtlasDict.find(atlasKey);
  if (entry == tweaks->m_ConfigAtlasDict.end()) return false;
  // An atlas already held by the SpriteLoadTweaks entry is preferred; read_ is consulted when that
  // entry has none.
  std::shared_ptr<SpriteAtlas> atlas = entry->second.atlas;
  if (!atlas) {
    const std::string& atlasPath = entry->second.config.atlasPath;
    auto it = read_.find(atlasPath);
    if (it == read_.end()) {
      std::string error;
      auto loaded = SpriteAtlas::Read(atlasPath, &error);
      if (!loaded) Log::Error("AtlasSprites: " + error);
      // A failed read is stored too, as null, so a broken atlas is logged once and not read again
      // on every draw.
      it = read_.emplace(atlasPath, std::move(loaded)).first;
    }
    atlas = it->second;
  }
  if (!atlas) return false;
  const AtlasFrame* f = atlas->Find(entry->second.config.PraseSrcHandlePathToAtlasName(handlePath));
  if (!f || f->pageW <= 0 || f->pageH <= 0) return false;
  out->pagePath = f->pageFile;
  // Pixels become fractions of the page: x 64 and w 32 on a page 256 wide give u0 0.25 and u1
  // 0.375.
  out->u0 = float(f->x) / float(f->pageW);
  out->v0 = float(f->y) / float(f->pageH);
  out->u1 = float(f->x + f->w) / float(f->pageW);
  out->v1 = float(f->y + f->h) / float(f->pageH);
  out->width = f->w;
  out->height = f->h;
  return true;
}

bool AtlasSprites::InAtlas(const std::string& path) const {
  std::string atlasKey, handlePath;
  return SpriteLoadTweaks::Ins()->TryGetPathInAtlas(path, atlasKey, handlePath);
}

void AtlasSprites::Load(const std::string& path, std::function<void(std::shared_ptr<const SpriteAsset>)> done) {
  std::string atlasKey, handlePath;
  SpriteLoadTweaks* tweaks = SpriteLoadTweaks::Ins();
  if (!tweaks->TryGetPathInAtlas(path, atlasKey, handlePath)) {
    if (done) done(nullptr);
    return;
  }
  // path and done are captured by copy, so the callback does not depend on the caller's references
  // still being alive.
  tweaks->LoadSprite(atlasKey, handlePath, [path, done](const AtlasFrame* f) {
    if (!done) return;
    if (!f) return done(nullptr);
    auto s = std::make_shared<SpriteAsset>();
    s->name = path;
    s->size = Vec2{float(f->w), float(f->h)};
    done(s);
  });
}

namespace {
// Owns the instance, since SpriteSource is handed just a raw pointer to it.
struct AtlasSlot {
  std::shared_ptr<AtlasSprites> instance = std::make_shared<AtlasSprites>();
};
}  // namespace

void AtlasSprites::Install() {
  auto& instance = World::Current().Get<AtlasSlot>().instance;
  SpriteSource::Set(instance.get());
  SpriteLookup::Install(instance);
}

}  // namespace unpark

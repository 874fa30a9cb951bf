#pragma once
// The packed atlases as both consumers see them: the renderer asks for a sprite's page and frame
// (engine SpriteSource, answered at once), the window manager asks whether a path is packed and
// for its size (SpriteLookup, answered through SpriteLoadTweaks). Install once at start-up.
#include <map>
#include <memory>
#include <string>

#include "engine/SpriteSource.h"
#include "framework/ui/SpriteLookup.h"

namespace unpark {

class SpriteAtlas;

class AtlasSprites final : public SpriteSource, public SpriteLookup {
 public:
  bool Find(const std::string& sprite, SpriteFrame* out) const override;
  bool InAtlas(const std::string& path) const override;
  void Load(const std::string& path, std::function<void(std::shared_ptr<const SpriteAsset>)> done) override;

  // Makes one instance the renderer's source and the window manager's lookup.
  static void Install();

 private:
  // The renderer draws in the same frame, so its atlases are read synchronously and kept.
  mutable std::map<std::string, std::shared_ptr<SpriteAtlas>> read_;
};

}  // namespace unpark

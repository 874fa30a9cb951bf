#pragma once
// Which sprites lie in an atlas and how to get them from it. The atlas loader installs itself
// here; without one every sprite is loaded as a file of its own.
#include <functional>
#include <memory>
#include <string>

#include "framework/ui/Assets.h"

namespace unpark {

class SpriteLookup {
 public:
  virtual ~SpriteLookup() = default;
  virtual bool InAtlas(const std::string& path) const = 0;
  // Delivers the sprite (null when the atlas has no such frame), on this frame or a later one.
  virtual void Load(const std::string& path, std::function<void(std::shared_ptr<const SpriteAsset>)> done) = 0;

  static void Install(std::shared_ptr<SpriteLookup> lookup);
  static SpriteLookup* Current();
};

}  // namespace unpark

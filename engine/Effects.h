#pragma once
// One-off visual effects ("eff/weather/rain"): model-format files under assets/eff/, instantiated
// where asked and destroyed after a time.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"

namespace unpark {

class Node;
class DestroyCountdowns;

// Destroys its node once `s` seconds of scaled frame time have passed (counted from the first frame's
// behaviours after it was added, while its node is active). The World's DestroyCountdowns ticks it.
class DestroyAfter final : public CopyableComponent<DestroyAfter> {
 public:
  explicit DestroyAfter(float s = 0);
  DestroyAfter(const DestroyAfter& o);
  DestroyAfter& operator=(const DestroyAfter&) = delete;
  ~DestroyAfter() override;
  float seconds() const;
  std::string TypeName() const override { return "DestroyAfter"; }

 private:
  friend class DestroyCountdowns;
  DestroyCountdowns* list_;  // of the World it was made in
  uint64_t ticket_ = 0;  // its entry's place in the list's order, found by search
};

class Effects {
 public:
  // Lifetime of the effect file's own "lifetime" member (0 there = lives until its owner goes).
  static constexpr float kFileLifetime = -1.0f;
  // Instantiates the effect under `parent` (null: top of the active scene) at world position `at`,
  // destroyed after `seconds` (kFileLifetime: the file's lifetime; 0: never by itself).
  // nullptr + Log::Error when the effect cannot be loaded.
  static Node* Spawn(std::string_view assetName, Vec3 at, Node* parent = nullptr, float seconds = kFileLifetime);
  // The same at the parent's origin with the file's local transform kept.
  static Node* SpawnLocal(std::string_view assetName, Node* parent, float seconds = kFileLifetime);
};

}  // namespace unpark

#pragma once
// The small town round the lot: one row of buildings per side and a ground plane, chosen by the
// player's scenery skin. The component sits on the board's "scenerys" child, which every level
// build makes anew, so the town goes with the level.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace unpark {

struct ModelTemplate;

class Scenery : public Behaviour {
 public:
  std::string TypeName() const override { return "Scenery"; }

  struct SceneryData {
    int32_t skinId = 0;
    std::string type;  // "top", "bottom", "left", "right" or "ground"
    std::string key;   // skin "_" type "_" last part of the asset path
    float width = 0, height = 0;  // footprint in world units; 0 without a "bg" child
    std::shared_ptr<const ModelTemplate> pre;
  };
  std::map<std::string, SceneryData> mSData;

  // One side's pieces: the target length, the length they fill and the picked piece indices.
  struct SideFill {
    float length = 0, total = 0;
    std::vector<int> pieces;
  };

  // Loads the skin's five parts and lays the town out for a W x H lot once all have answered.
  void InitScenery(int32_t skinId, int32_t W, int32_t H);
  // Loads `path` as part `type` of the current skin; func runs once the part is stored, or once it
  // turned out missing, or at once when the key is stored already.
  void AddSData(const std::string& type, const std::string& path, std::function<void()> func);
  std::vector<const SceneryData*> FindCurSceneryWithType(int32_t skinId, const std::string& type) const;

  // The asset paths a skin's town is made of, in load order (top, bottom, left, right, ground).
  static std::vector<std::pair<std::string, std::string>> PartPaths(int32_t skinId);
  // The effects a skin adds over its town (snow, petals); empty for most.
  static std::vector<std::string> ExtraEffects(int32_t skinId);
  // The side's target length for a W x H lot.
  static float SideLength(const std::string& type, int32_t W, int32_t H);
  // Picks pieces of the given measures until the side is filled to within one unit: up to ten
  // attempts of up to ten picks each; without a success, the recorded attempt with the largest
  // total (an attempt that overshot, or one that ran out of picks short of the length).
  // `random(n)` draws in [0, n). On the right side an overshooting piece is left out.
  static SideFill RestrictedFill(const std::vector<float>& sizes, float length, bool rightSide,
                                 const std::function<int(int)>& random);
  // Where piece `i` of a side stands; `before` is the sum of the measures of the pieces before it.
  static Vec3 PiecePosition(const std::string& type, int32_t W, int32_t H, int i, float before, float w, float h,
                            const SideFill& fill);

  int32_t skin = 0, lotW = 0, lotH = 0;
  bool laidOut = false;

 private:
  void _InitScenery();
  SideFill _RestrictedRandomScenerys(const std::string& type) const;
  int pending_ = 0;
};

// Spins its node about the vertical axis at 100 degrees a second.
class Rotate final : public CopyableComponent<Rotate, Behaviour> {
 public:
  Vec3 angle{};
  std::string TypeName() const override { return "Rotate"; }
  void Start() override;
  void Update(float dt) override;
};

}  // namespace unpark

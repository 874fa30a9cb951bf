#pragma once
// The scene's light: one directional light on a node (it shines along the node's forward, +z, so
// level code rotates the node), plus scene-wide ambient, sky and shadow settings. Plain data; the
// window back end reads it, the headless back end ignores it.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/model/Color.h"

namespace unpark {

class DirectionalLight final : public CopyableComponent<DirectionalLight> {
 public:
  DirectionalLight();
  DirectionalLight(const DirectionalLight& o);
  DirectionalLight& operator=(const DirectionalLight&) = delete;
  ~DirectionalLight() override;

  // A warm low sun: the sky's cool ambient fills the shadows, so the two read apart.
  Color color{1.0f, 0.93f, 0.80f};
  float intensity = 0.80f;
  float shadowStrength = 0.60f;  // 0 = no shadow, 1 = black shadow
  bool castShadows = true;

  // The direction the light travels, in world space (unit length).
  Vec3 direction() const;
  // The first live light whose node is active in its hierarchy; null when there is none.
  static DirectionalLight* main();
  std::string TypeName() const override { return "DirectionalLight"; }
};

// Scene-wide look settings, one set per World.
struct RenderSettings {
  Color ambientSky{0.58f, 0.66f, 0.80f};     // ambient reaching surfaces facing up
  Color ambientGround{0.46f, 0.42f, 0.36f};  // ambient reaching surfaces facing down
  Color skyTop{0.40f, 0.66f, 0.93f};
  Color skyHorizon{0.80f, 0.90f, 0.97f};
  Color fogColor{0.80f, 0.90f, 0.97f};
  // Fog distances in multiples of the camera's distance to the ground point it looks at, so that
  // near and far cameras see the same haze; fog is off when fogEnd <= fogStart.
  float fogStart = 1.3f;
  float fogEnd = 3.5f;
  // How far from the camera shadows are drawn (world units).
  float shadowDistance = 70;
  // Light direction used when no DirectionalLight exists.
  Vec3 fallbackLightDirection{-0.35f, -0.85f, 0.4f};

  static RenderSettings& Get();
};

}  // namespace unpark

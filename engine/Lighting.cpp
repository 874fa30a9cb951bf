/*
 * Keeps one list of directional lights per World, in order of construction, and picks the scene's
 * main light from it. Lights join in both constructors and leave in the destructor, so the same
 * World must be current at both moments.
 */
#include "engine/Lighting.h"

#include <algorithm>
#include <vector>

#include "engine/Node.h"
#include "engine/World.h"

namespace unpark {
namespace {

struct LightList {
  std::vector<DirectionalLight*> all;
};
std::vector<DirectionalLight*>& Lights() { return World::Current().Get<LightList>().all; }

}  // namespace

DirectionalLight::DirectionalLight() { Lights().push_back(this); }

DirectionalLight::DirectionalLight(const DirectionalLight& o)
    : CopyableComponent<DirectionalLight>(),
      color(o.color),
      intensity(o.intensity),
      shadowStrength(o.shadowStrength),
      castShadows(o.castShadows) {
  Lights().push_back(this);
}

DirectionalLight::~DirectionalLight() {
  auto& all = Lights();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Vec3 DirectionalLight::direction() const {
  if (!node()) return RenderSettings::Get().fallbackLightDirection.Normalized();
  return node()->forward().Normalized();
}

DirectionalLight* DirectionalLight::main() {
  for (DirectionalLight* l : Lights()) {
    Node* n = l->node();
    // A light is listed from construction, before Attach gives it a node, so node-less ones are
    // passed over.
    if (n && !n->destroyed() && n->activeInHierarchy()) return l;
  }
  return nullptr;
}

RenderSettings& RenderSettings::Get() { return World::Current().Get<RenderSettings>(); }

}  // namespace unpark

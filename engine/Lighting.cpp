#include "engine/Lighting.h"

#include <algorithm>
#include <vector>

#include "engine/Node.h"

namespace unpark {
namespace {

// Never freed: lights on static scenes' nodes may outlive a static registry at exit.
std::vector<DirectionalLight*>& Lights() {
  static auto* all = new std::vector<DirectionalLight*>();
  return *all;
}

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
    if (n && !n->destroyed() && n->activeInHierarchy()) return l;
  }
  return nullptr;
}

RenderSettings& RenderSettings::Get() {
  static RenderSettings s;
  return s;
}

void RenderSettings::Reset() { Get() = RenderSettings{}; }

}  // namespace unpark

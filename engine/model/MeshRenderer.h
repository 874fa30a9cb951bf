#pragma once
// What a node looks like: one primitive shape, sized and coloured. Plain data; the renderer of the
// window back end draws it, the headless back end ignores it.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/model/Color.h"

namespace unpark {

enum class PrimitiveKind { Box, Cylinder, Sphere, Capsule, Cone, Quad, RoundBox };

// "box", "cylinder", ... as the model files spell them.
const char* PrimitiveKindName(PrimitiveKind k);
bool ParsePrimitiveKind(std::string_view s, PrimitiveKind* out);

// What a MeshRenderer shows, apart from the component's link to its node: a spare effect tree takes
// its template's look back by plain assignment.
struct MeshLook {
  PrimitiveKind kind = PrimitiveKind::Box;
  // The shape's bounding box in local units, centred on the node. Round shapes (cylinder, capsule,
  // cone) stand along +y; a cone's tip points up; a quad lies flat in x-z and faces +y; a roundbox
  // is a box whose edges are rounded by 15% of each side.
  Vec3 size{1, 1, 1};
  Color color{};
  // Base material name from the model file ("" = plain lit colour).
  std::string material;
  // A temporary look laid over the base (the boosters' "mat/freeze", "mat/thunder"); "" = none.
  std::string overlayMaterial;
  bool visible = true;
  bool castShadow = true;
};

class MeshRenderer final : public CopyableComponent<MeshRenderer>, public MeshLook {
 public:
  std::string TypeName() const override { return "MeshRenderer"; }
};

}  // namespace unpark

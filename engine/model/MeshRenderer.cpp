/*
 * Maps primitive kinds to their file spellings and back by scanning one shared table, so the two
 * directions cannot disagree.
 */
#include "engine/model/MeshRenderer.h"

namespace unpark {
namespace {
constexpr struct {
  PrimitiveKind kind;
  const char* name;
} kKinds[] = {{PrimitiveKind::Box, "box"},         {PrimitiveKind::Cylinder, "cylinder"},
              {PrimitiveKind::Sphere, "sphere"},   {PrimitiveKind::Capsule, "capsule"},
              {PrimitiveKind::Cone, "cone"},       {PrimitiveKind::Quad, "quad"},
              {PrimitiveKind::RoundBox, "roundbox"}};
}  // namespace

const char* PrimitiveKindName(PrimitiveKind k) {
  for (const auto& e : kKinds)
    if (e.kind == k) return e.name;
  return "box";
}

bool ParsePrimitiveKind(std::string_view s, PrimitiveKind* out) {
  for (const auto& e : kKinds)
    if (s == e.name) {
      *out = e.kind;
      return true;
    }
  // Matching is exact, so "Box" fails, and the output keeps its old value on failure.
  return false;
}

}  // namespace unpark

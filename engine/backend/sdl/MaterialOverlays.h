#pragma once
// Named looks laid over a mesh's colour: a tint multiplied in and a glow added, optionally pulsing.
// The boosters name "mat/freeze" and "mat/thunder"; unknown names leave the colour as it is.
#include <string>

#include "engine/model/Color.h"

namespace unpark {

struct MaterialOverlay {
  Color tint{1, 1, 1, 1};
  Color emissive{0, 0, 0, 0};
  float pulseHz = 0;  // the glow breathes at this rate (0 = steady)
};

class MaterialOverlays {
 public:
  // Null for "" and for names without an entry.
  static const MaterialOverlay* Find(const std::string& name);
  static void Set(const std::string& name, const MaterialOverlay& overlay);
};

}  // namespace unpark

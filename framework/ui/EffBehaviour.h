#pragma once
// Recorded on a scene object that effects are bound to: when it goes, those effects that still sit
// under the effects root go with it at once.
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

namespace unpark {

class _EffBehaviour final : public Component {
 public:
  std::vector<NodeRef> effs;
  void OnDestroy() override;
  std::string TypeName() const override { return "_EffBehaviour"; }
};

}  // namespace unpark

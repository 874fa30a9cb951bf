#pragma once
// The tutorial overlay: dark panels round a lit hole over what to press, the highlight picture in
// the hole and a pointing finger. It goes away with the window it points into.
#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace unpark {

class NoviceUI : public Behaviour {
 public:
  static constexpr const char* kTypeName = "NoviceUI";
  static constexpr const char* kTemplate = "prefabs/noviceui";

  std::array<NodeRef, 5> bgs;  // 0: the hole's frame, 1-4: the panels round it
  NodeRef mask, finger;
  // The window the hole points into; when it goes, so does the overlay.
  NodeRef target;
  bool hasTarget = false;

  void Start() override;
  void Update(float dt) override;
  std::string TypeName() const override { return kTypeName; }

  void Init(const std::string& path, Vec3 wpos, Vec2 size, float scale, int handType);
  // Lays the hole of w x h (already scaled) at p and the panels round it.
  void PlaceHole(Vec3 p, Vec2 hole);

  static void RegisterBehaviour();

 private:
  void _Find();
};

}  // namespace unpark

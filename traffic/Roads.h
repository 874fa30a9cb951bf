#pragma once
// The one-way road ring round the lot: segments in driving order from the entry lane through the
// four corners to the exit lane, and the two gate poles.
#include <string>
#include <vector>

#include "board/Tile.h"
#include "board/Types.h"
#include "engine/Component.h"

namespace unpark {

class Roads : public Component {
 public:
  struct _Road {
    float x = 0, y = 0, width = 0, height = 0, angle = 0;
    bool curve = false;
    std::string name;
    RectF _rCollider{};
    _Road(bool _curve, float _x, float _y, float _angle, std::string _name);
    RectF GetRectCollider() const { return {x - width / 2, y - height / 2, width, height}; }
    S4Side Get4Side() const { return {y + height / 2, x + width / 2, y - height / 2, x - width / 2}; }
  };

  std::vector<_Road> mRoads;
  CompRef<Tile> lGatePole, rGatePole;
  NodeRef lStraightRoad, rStraightRoad, upStraightRoad, unStraightRoad, rupStraightRoad;
  NodeRef lupCurve, rupCurve, lunCurve, runCurve;

  std::string TypeName() const override { return "Roads"; }
  // Rebuilds the ring for a lot of W columns and H rows.
  void InitRoad(int W, int H);

 private:
  // Made once per ring from the road models and placed again at every build.
  void PlacePictures(int W, int H, int e, int n);
};

}  // namespace unpark

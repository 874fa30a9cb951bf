/*
 * Lays out the road around a lot of W by H cells as a list of segments and places the stretched
 * pictures that show it. InitRoad fills mRoads from the exit back to the entry, sets up the two
 * gate poles on the way, reverses the list and then calls PlacePictures with the same lengths.
 * Segments serve as colliders and as a distance scale, so their order matters as much as their
 * position. Positions are centred on the lot, with x from -W/2 to W/2 and z from -H/2 to H/2.
 */
#include "traffic/Roads.h"

#include <algorithm>

#include "board/Game.h"
#include "engine/model/ModelCache.h"

namespace unpark {

Roads::_Road::_Road(bool _curve, float _x, float _y, float _angle, std::string _name)
    : x(_x), y(_y), angle(_angle), curve(_curve), name(std::move(_name)) {
  // Straight segments are 3 across and 1 along the drive; at 90 or 270 the drive runs along x, so
  // the two sides swap.
  if (curve) {
    width = height = 3;
  } else if (angle == 90 || angle == 270) {
    width = 1;
    height = 3;
  } else {
    width = 3;
    height = 1;
  }
}

static CompRef<Tile> MakePole(Node* parent) {
  Node* n = nullptr;
  if (auto tpl = Game::FindPreWithKey("gatepole")) n = ModelCache::Instantiate(*tpl, parent);
  // Without a template, a bare node still gives InitRoad a Tile to initialise.
  if (!n) n = Node::Create("gatepole", parent);
  return CompRef<Tile>(n->AddComponent<Tile>());
}

void Roads::InitRoad(int W, int H) {
  mRoads.clear();
  const float c = H / 2.0f, d = W / 2.0f;
  const int e = static_cast<int>(std::max(W, H) * 1.3f);
  // The exit lane is 3 longer than the e + 17 entry lane because it also runs beside the 3-deep
  // top road, so both end at the same z.
  const int n = e + 20;
  // Built from the exit back to the entry, then reversed into driving order.
  for (int i = n - 1; i >= 0; --i) mRoads.emplace_back(false, -d - 1.5f, c + i + 0.5f, 0, "");
  for (int row = 0; row < H; ++row) mRoads.emplace_back(false, -d - 1.5f, c - row - 0.5f, 0, "");
  mRoads.emplace_back(true, -d - 1.5f, -c - 1.5f, 90, "c_lun");
  for (int col = 0; col < W; ++col) mRoads.emplace_back(false, -d + col + 0.5f, -c - 1.5f, 270, "");
  mRoads.emplace_back(true, d + 1.5f, -c - 1.5f, 0, "c_run");
  for (int row = H - 1; row >= 0; --row) mRoads.emplace_back(false, d + 1.5f, c - row - 0.5f, 0, "");
  mRoads.emplace_back(true, d + 1.5f, c + 1.5f, 270, "c_rup");
  // Stops at column 3 because the c_lup curve covers the first three columns.
  for (int col = W - 1; col >= 3; --col) mRoads.emplace_back(false, -d + col + 0.5f, c + 1.5f, 90, "");
  mRoads.emplace_back(true, -d + 1.5f, c + 1.5f, 90, "c_lup");
  if (!lGatePole) lGatePole = MakePole(node());
  if (!rGatePole) rGatePole = MakePole(node());
  for (int i = 0; i < e + 17; ++i) {
    float z = c + 3.5f + i;
    if (i == 3) {
      // Taken before the reversal, yet valid after it as the exit lane segment level with the
      // poles. For a 6x6 lot e = 7 and n = 27, the list has 76 entries and idx is 55; once
      // reversed, entry 55 lies at z = 9.5, the poles' own z.
      int idx = static_cast<int>(mRoads.size());
      rGatePole->Init(EmTType::GATEPOLE, idx, 180, 0, {});
      lGatePole->Init(EmTType::GATEPOLE, idx, 0, 0, {});
      rGatePole->SetPosition({-d + 3.3f, 0, c + 6.5f});
      lGatePole->SetPosition({-d - 3.3f, 0, c + 6.5f});
    }
    mRoads.emplace_back(false, -d + 1.5f, z, 0, "");
  }
  std::reverse(mRoads.begin(), mRoads.end());
  PlacePictures(W, H, e, n);
}

void Roads::PlacePictures(int W, int H, int e, int n) {
  const float c = H / 2.0f, d = W / 2.0f;
  auto make = [this](NodeRef& ref, const char* key) -> Node* {
    // A picture that is still alive is reused, so another InitRoad only moves and rescales it.
    if (Node* live = ref.get()) return live;
    auto tpl = Game::FindPreWithKey(key);
    Node* node = tpl ? ModelCache::Instantiate(*tpl, this->node()) : nullptr;
    ref = node;
    return node;
  };
  // Straight pictures are stretched along their local z; a heading below 0 keeps the model's own.
  auto place = [&](NodeRef& ref, const char* key, float heading, Vec3 pos, float length) {
    Node* p = make(ref, key);
    if (!p) return;
    if (heading >= 0) p->SetLocalEulerAngles({0, heading, 0});
    p->localPosition = pos;
    p->localScale = {1, 1, length};
  };
  // Centre and length must match the segments: on a 6x6 lot the length is 33 around z = 13.5,
  // covering -3 to 30.
  place(lStraightRoad, "road0", -1, {-d - 1.5f, 0, (n + H) / 2.0f - c}, float(n + H));
  place(lunCurve, "road1", 90, {-d - 1.5f, 0, -c - 1.5f}, 1);
  place(unStraightRoad, "road0", 270, {0, 0, -c - 1.5f}, float(W));
  place(runCurve, "road1", -1, {d + 1.5f, 0, -c - 1.5f}, 1);
  place(rStraightRoad, "road0", 180, {d + 1.5f, 0, 0}, float(H));
  place(rupCurve, "road1", 270, {d + 1.5f, 0, c + 1.5f}, 1);
  place(upStraightRoad, "road0", 90, {(W - 3) / 2.0f - d + 3, 0, c + 1.5f}, float(W - 3));
  place(lupCurve, "road2", 90, {-d + 1.5f, 0, c + 1.5f}, 1);
  place(rupStraightRoad, "road0", 180, {-d + 1.5f, 0, c + (e + 17) / 2.0f + 3}, float(e + 17));
}

}  // namespace unpark

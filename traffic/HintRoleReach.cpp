// What the hint keeps clear of pedestrians. A pedestrian walks between cells, so rounding it to one
// cell leaves its body over the next lane; and it keeps walking while the player follows the finger
// and the car drives. Every cell its body touches now, or will touch within the horizon walking its
// route (back at the ends, turned about by standing cars), counts as its own; so does every cell of
// a car it touches, which must not move meanwhile.
#include <algorithm>
#include <cmath>

#include "board/Game.h"
#include "board/GameModel.h"

namespace unpark {

namespace {

// Half the pedestrian's collider with a little room, so a car grazing it counts as a hit.
constexpr float kRoleHalf = 0.325f + 0.05f;
// Distance between the points at which a walk is sampled.
constexpr float kSampleStep = 0.2f;

// Calls mark(row, col) for the cells of a W x H lot a pedestrian's body touches.
template <typename Mark>
struct ReachWalker {
  const Game& g;
  int W, H;
  Mark mark;

  // The cells under the body standing at `p`.
  void Body(Vec3 p) {
    const float w = float(W), h = float(H);
    const int c0 = int(std::floor(p.x - kRoleHalf + w / 2)), c1 = int(std::floor(p.x + kRoleHalf + w / 2));
    const int r0 = int(std::floor(h / 2 - p.z - kRoleHalf)), r1 = int(std::floor(h / 2 - p.z + kRoleHalf));
    for (int r = std::max(r0, 0); r <= r1 && r < H; ++r)
      for (int c = std::max(c0, 0); c <= c1 && c < W; ++c) mark(r, c);
  }

  // Walks `reach` world units from `p` towards rs[next] as UpdateRole does, marking as it goes:
  // back and forth along the route, turning about where its body meets a standing car.
  // `sinceContact`: seconds since it last touched a standing car; it turns about only on a touch
  // that comes more than half a second after the last one, and walks on through a lasting touch.
  void Walk(Vec3 p, std::vector<int32_t> rs, int next, float reach, float sinceContact) {
    const int len = int(rs.size());
    if (len == 0) return;
    for (int guard = 0; reach > 0 && guard < 1000; ++guard) {
      Vec3 d = g.GetTilePosWithIdx(rs[size_t(next)]) - p;
      float dist = std::sqrt(d.x * d.x + d.z * d.z);
      if (dist < 1e-4f) {
        if (len == 1) return;
        next = (next + 1) % len;
        if (next == 0) std::reverse(rs.begin(), rs.end());
        continue;
      }
      float go = std::min({dist, reach, kSampleStep});
      p = p + d * (go / dist);
      reach -= go;
      Body(p);
      sinceContact += go / GameModel::game_roleSpeed;
      if (MeetsStandingCar(p)) {
        if (sinceContact > 0.5f) {
          next = (len - next) % len;
          std::reverse(rs.begin(), rs.end());
        }
        sinceContact = 0;
      }
    }
  }

  bool MeetsStandingCar(Vec3 p) const {
    constexpr float half = 0.325f;
    RectF body{p.x - half, p.z - half, 2 * half, 2 * half};
    for (Car* c : g.mCars)
      if (c->emms != EmMStatus::PARK && c->GetRectCollider().Overlaps(body)) return true;
    return false;
  }

  // The body now and where its walk takes it within the horizon.
  void Reach(const Tile* role) {
    const Vec3 p = role->position();
    Body(p);
    const float reach = GameModel::game_roleSpeed * std::max(0.0f, Game::kHintRoleHorizon - role->rsStopTime);
    if (reach <= 0 || !role->rs || role->rs->empty()) return;
    const float since = float(GameModel::GetTimeStarmp() - role->rsCollidercarTurnTime) / 1000.0f;
    Walk(p, *role->rs, role->rsIdx % int(role->rs->size()), reach, since);
  }
};

template <typename Mark>
void ForRoleReach(const Game& g, const Tile* role, int W, int H, Mark mark) {
  ReachWalker<Mark>{g, W, H, std::move(mark)}.Reach(role);
}

}  // namespace

void Game::_MarkRoleReach(_SSMIMap& map) const {
  for (const Tile* role : mRoles) {
    const _SSMI mark(role->idx, role->oid);
    std::vector<int32_t> touched;  // cars it will touch: none of them may move meanwhile
    ForRoleReach(*this, role, map.width, map.height, [&](int r, int c) {
      _SSMI& s = map.at(r, c);
      if (s.idx == -1) {
        s = mark;
      } else if (s.oid != role->oid && std::find(touched.begin(), touched.end(), s.oid) == touched.end()) {
        if (const Tile* t = FindTileWithOid(s.oid); t && t->IsCar()) touched.push_back(s.oid);
      }
    });
    for (_SSMI& s : map.cells)
      if (std::find(touched.begin(), touched.end(), s.oid) != touched.end()) s = mark;
  }
}

bool Game::_HintMoveClear(const _SSSOP& m) const {
  const Tile* car = m.car.get();
  if (!car || lvwidth <= 0) return false;
  const int W = lvwidth, H = lvheight;
  const Vec2 gs = car->GetGridSize();
  const int gx = int(gs.x), gy = int(gs.y);
  // A free car's exit carries no cells (both 0); it leaves from where it stands.
  const bool out = m.emrt == _SSSOP::EmRType::OUT;
  const int32_t from = out ? car->idx : m.fridx;
  int c0 = from % W, r0 = from / W, c1 = c0 + gx - 1, r1 = r0 + gy - 1;
  if (!out && m.rtidx >= 0) {
    c0 = std::min(c0, m.rtidx % W), r0 = std::min(r0, m.rtidx / W);
    c1 = std::max(c1, m.rtidx % W + gx - 1), r1 = std::max(r1, m.rtidx / W + gy - 1);
  } else if (m.angle == 0) {
    r0 = 0;
  } else if (m.angle == 90) {
    c1 = W - 1;
  } else if (m.angle == 180) {
    r1 = H - 1;
  } else {
    c0 = 0;
  }
  // Every reach counts here, also over the car's own cells: a pedestrian pressed against its side
  // is hit the moment it starts.
  bool clear = true;
  for (const Tile* role : mRoles)
    ForRoleReach(*this, role, W, H, [&](int r, int c) {
      if (r >= r0 && r <= r1 && c >= c0 && c <= c1) clear = false;
    });
  // A car waiting at the edge for a gap in the road, or turning onto it, still stands partly on
  // the lot, where the snapshot does not see it: a move into it only bounces.
  const RectF way{float(c0) - float(W) / 2, float(H) / 2 - float(r1 + 1), float(c1 - c0 + 1), float(r1 - r0 + 1)};
  for (Car* c : mCars)
    if (c != car && (c->emms == EmMStatus::WAIT || c->emms == EmMStatus::OUT) && c->IsCollider(way)) clear = false;
  return clear;
}

}  // namespace unpark

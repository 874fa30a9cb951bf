// Grid arithmetic, lookups and piece removal of the level controller.
#include <cmath>

#include "board/Game.h"

namespace unpark {

// Centre of the piece's footprint on a lot centred on the origin. idx names its cell with the
// lowest column and row; columns run along +x, rows along -z. On a 6 by 6 lot, idx 8 is column 2,
// row 1, so a 2 by 3 piece there sits at x = 0, z = 0.5.
Vec3 Game::GetTilePosWithTile(const Tile* tile) const {
  const float W = float(lvwidth), H = float(lvheight);
  Vec2 g = tile->GetGridSize();
  int c = tile->idx % lvwidth, r = tile->idx / lvwidth;
  Vec3 p{(g.x - 1) / 2 + (float(c) - W / 2 + 0.5f), 0, H / 2 - float(r) - 0.5f - (g.y - 1) / 2};
  // The edges are tested in this order and one applies, so the corner at row 0 and the last column
  // moves in z but not in x.
  if (tile->emtt == EmTType::BARRIER5 || tile->emtt == EmTType::PILLAR) {
    // Edge fences stand a little outside the lot.
    if (r == 0) p.z += 0.2f;
    else if (c == lvwidth - 1) p.x += 0.2f;
    else if (r == lvheight - 1) p.z -= 0.2f;
    else if (c == 0) p.x -= 0.2f;
  }
  return p;
}

Vec3 Game::GetTilePosWithIdx(int32_t idx) const {
  const float W = float(lvwidth), H = float(lvheight);
  int c = idx % lvwidth, r = idx / lvwidth;
  return {float(c) - W / 2 + 0.5f, 0, H / 2 - float(r) - 0.5f};
}

// Inverse of GetTilePosWithTile, without the fence offset. Nothing is clamped: a position off the
// lot gives a column or row out of range, which FindTileNullWithXY turns into null.
Vec2 Game::GetTileXYWithGPos(Vec3 pos3, Vec2 sgrid) const {
  const float W = float(lvwidth), H = float(lvheight);
  // Halves go to the even neighbour.
  float c = std::nearbyint(pos3.x + W / 2 - 0.5f - (sgrid.x - 1) / 2);
  float r = std::nearbyint(H / 2 - pos3.z - 0.5f - (sgrid.y - 1) / 2);
  return {c, r};
}

// Ordered as largest z, largest x, smallest z, smallest x. A lot 4 wide and 6 high at the origin
// gives 3, 2, -3, -2.
S4Side Game::GetMapTile4Side() const {
  Node* t = Tiles();
  Vec3 o = t ? t->localPosition : Vec3{};
  const float W = float(lvwidth), H = float(lvheight);
  return {o.z + H / 2, o.x + W / 2, o.z - H / 2, o.x - W / 2};
}

template <typename Pred>
static Tile* FirstIn(const Game& g, Pred pred) {
  for (Car* c : g.mCars)
    if (pred(c)) return c;
  for (const auto* list : {&g.mRoles, &g.mBoxs, &g.mBarriers, &g.mCovers, &g.mPillars})
    for (Tile* t : *list)
      if (pred(t)) return t;
  return nullptr;
}

Tile* Game::FindTileWithOid(int32_t oid) const {
  return FirstIn(*this, [oid](const Tile* t) { return t->oid == oid; });
}

// Matches the idx of a piece, so asking for another cell that a large piece covers does not find
// it.
Tile* Game::FindTileWithTIdx(int32_t tIdx) const {
  return FirstIn(*this, [tIdx](const Tile* t) { return t->idx == tIdx; });
}

Car* Game::FindCarWithOid(int32_t oid) const {
  for (Car* c : mCars)
    if (c->oid == oid) return c;
  return nullptr;
}

Tile* Game::FindTileNullWithIdx(int32_t i) const {
  if (i < 0 || i >= static_cast<int32_t>(mNulltiles.size())) return nullptr;
  return mNulltiles[static_cast<size_t>(i)];
}

Tile* Game::FindTileNullWithXY(int32_t x, int32_t y) const {
  // Checked before flattening, because x = lvwidth would otherwise name the first cell of the next
  // row.
  if (x < 0 || y < 0 || x >= lvwidth || y >= lvheight) return nullptr;
  return FindTileNullWithIdx(x + y * lvwidth);
}

std::vector<Tile*> Game::FindAreaNullTiles(int32_t idx, Vec2 sgrid) const {
  if (lvwidth <= 0 || idx < 0) return {};
  int w = int(sgrid.x), h = int(sgrid.y);
  int c0 = idx % lvwidth, r0 = idx / lvwidth;
  int c1 = std::min(c0 + w, lvwidth), r1 = std::min(r0 + h, lvheight);
  if (r0 >= r1) return {};
  std::vector<Tile*> out;
  for (int r = r0; r < r1; ++r)
    for (int c = c0; c < c1; ++c) {
      Tile* m = FindTileNullWithXY(c, r);
      if (!m || !m->IsNull()) return {};
      out.push_back(m);
    }
  // An area clipped at the lot's edge comes out short and counts as no room at all.
  if (static_cast<int>(out.size()) != w * h) return {};
  return out;
}

void Game::RemoveTile(Tile* rtile) {
  if (!rtile) return;
  auto take = [rtile](auto& list) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (*it == rtile) {
        list.erase(it);
        return true;
      }
    return false;
  };
  // The pointer leaves its list before the node is destroyed. A tile in none of the lists is left
  // untouched.
  bool found = take(mCars) || take(mRoles) || take(mBoxs) || take(mBarriers) || take(mCovers) || take(mPillars);
  if (found) rtile->node()->Destroy();
}

}  // namespace unpark

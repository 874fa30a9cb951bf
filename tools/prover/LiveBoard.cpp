/*
 * Walks the game's record and piece pairs and rebuilds a map from those still in play. Cars and
 * boxes get their cell from where they stand now, while other pieces keep their record's data. A
 * car that fits no cell ends the read, but a departing car or a box off the lot is just left out.
 */
#include "tools/prover/LiveBoard.h"

#include <algorithm>
#include <cmath>

#include "board/Game.h"
#include "engine/physics/Rigidbody.h"

namespace unpark::prover {

namespace {

// Takes off the tile root's offset, so the cell lookups get lot coordinates.
Vec3 LotPos(const Game& g, const Tile* t) {
  Vec3 p = t->position();
  if (Node* tiles = g.Tiles()) p = p - tiles->localPosition;
  return p;
}

}  // namespace

std::optional<LiveMap> ReadLiveBoard(const Game& g, const MapTile& map, std::string* why) {
  LiveMap live;
  live.map = map;
  live.map.tiles.clear();
  const int W = map.width, H = map.height;
  std::vector<bool> taken(map.tiles.size(), false);
  for (auto& [record, ref] : g.mRecordPieces) {
    Tile* t = ref.get();
    if (!t || record < 0 || static_cast<size_t>(record) >= map.tiles.size() || taken[static_cast<size_t>(record)])
      continue;  // a double box is two pieces of one record
    TileData td = map.tiles[static_cast<size_t>(record)];
    if (t->IsCar() || t->emtt == EmTType::BOX1 || t->emtt == EmTType::BOX2) {
      if (t->IsCar() && t->emms != EmMStatus::NULL_) continue;  // on its way out
      Vec3 p = LotPos(g, t);
      bool box = !t->IsCar();
      if (box) {
        Rigidbody* rb = t->node()->GetComponent<Rigidbody>();
        bool knocked = rb && !rb->isKinematic();
        if (knocked) continue;  // off the board from the hit, wherever it lands
      }
      Vec2 cr = g.GetTileXYWithGPos(p, t->GetGridSize());
      Vec3 back = g.GetTilePosWithIdx(int(cr.x) + int(cr.y) * W);
      Vec2 gs = t->GetGridSize();
      // Moves from the first cell to the middle of the footprint: a piece 1 wide and 3 deep shifts
      // 1 back along z and nothing along x.
      back.x += (gs.x - 1) / 2;
      back.z -= (gs.y - 1) / 2;
      if (cr.x < 0 || cr.y < 0 || cr.x + gs.x > W || cr.y + gs.y > H) {
        if (box) continue;
        if (why) *why = "car of record " + std::to_string(record) + " stands outside the lot";
        return std::nullopt;
      }
      if (!box && (std::abs(back.x - p.x) > 0.05f || std::abs(back.z - p.z) > 0.05f)) {
        if (why) *why = "car of record " + std::to_string(record) + " stands between cells";
        return std::nullopt;
      }
      // Column 2 of row 3 on a lot 6 wide gives 2 + 3 * 6 = 20.
      td.idx = int(cr.x) + int(cr.y) * W;
    }
    if (t->emtt == EmTType::PILLAR) live.phase = std::max(0, t->_pillaranimcount);
    taken[static_cast<size_t>(record)] = true;
    live.map.tiles.push_back(td);
    live.records.push_back(record);
  }
  return live;
}

}  // namespace unpark::prover

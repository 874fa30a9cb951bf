#pragma once
// The rule both texture caches forget by: an entry not used during the last `maxIdleFrames` drawn
// frames goes, and `drop` frees what it holds. A screen that is not drawn (nothing changed) counts
// no frames, so nothing is forgotten while the picture stands still.
namespace unpark {

// `entries` maps keys to values with a `lastUsed` frame number.
template <class Map, class Drop>
void DropIdle(Map& entries, long long frame, int maxIdleFrames, Drop drop) {
  for (auto it = entries.begin(); it != entries.end();) {
    if (frame - it->second.lastUsed > maxIdleFrames) {
      drop(it->second);
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace unpark

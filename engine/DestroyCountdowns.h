#pragma once
// The countdowns of every DestroyAfter in one World, ticked together once per frame right after
// the behaviours: a thousand short-lived effects would otherwise each cost the behaviour pass a
// visit. Kept in order of creation; a countdown counts only frames where its node is active in the
// persistent or the active scene, and starts with the first pass after it was made.
#include <cstddef>
#include <vector>

namespace unpark {

class DestroyAfter;

class DestroyCountdowns {
 public:
  void Add(DestroyAfter* c);
  void Remove(DestroyAfter* c);
  // How many are waiting now: the pass about to start ticks only these.
  size_t Due();
  // Takes dt off the first `due` and destroys the nodes of those that ran out.
  void Tick(size_t due, float dt);

 private:
  void Compact();
  std::vector<DestroyAfter*> all_;  // null where one went away since the last Due
  size_t gone_ = 0;
};

}  // namespace unpark

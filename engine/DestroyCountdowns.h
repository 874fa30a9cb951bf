#pragma once
// The countdowns of every DestroyAfter in one World, ticked together once per frame right after
// the behaviours: a thousand short-lived effects would otherwise each cost the behaviour pass a
// visit. Kept in order of creation; a countdown counts only frames where its node is active in the
// persistent or the active scene, and starts with the first pass after it was made.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Effects.h"

namespace unpark {

class Node;

class DestroyCountdowns {
 public:
  void Add(DestroyAfter* c, float seconds);
  void Remove(DestroyAfter* c);
  float& SecondsOf(const DestroyAfter* c) { return Find(c).seconds; }
  // The end of those waiting now (gaps included): the pass about to start ticks only these.
  size_t Due();
  // Takes dt off the first `due` and destroys the nodes of those that ran out.
  void Tick(size_t due, float dt);

 private:
  void Compact();
  // The time left is kept here rather than on the component, and the node once it is known, so a
  // tick reads nothing of the component itself. Tickets rise in the list's order, so a component's
  // entry is found by search and compacting writes nothing to the (by then cold) components.
  struct Entry {
    DestroyAfter* c;  // null where one went away since the last Due
    Node* node;       // null until the first tick after the component was attached
    float seconds;
    uint64_t ticket;
  };
  Entry& Find(const DestroyAfter* c);
  std::vector<Entry> all_;
  size_t gone_ = 0;
  uint64_t nextTicket_ = 0;
};

}  // namespace unpark

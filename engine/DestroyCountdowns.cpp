#include "engine/DestroyCountdowns.h"

#include <algorithm>

#include "engine/Effects.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace unpark {

void DestroyCountdowns::Add(DestroyAfter* c, float seconds) {
  c->ticket_ = nextTicket_++;
  all_.push_back({c, nullptr, seconds, c->ticket_});
}

DestroyCountdowns::Entry& DestroyCountdowns::Find(const DestroyAfter* c) {
  return *std::lower_bound(all_.begin(), all_.end(), c->ticket_,
                           [](const Entry& e, uint64_t t) { return e.ticket < t; });
}

void DestroyCountdowns::Remove(DestroyAfter* c) {
  Entry& e = Find(c);
  e.c = nullptr;
  e.node = nullptr;
  e.seconds = 0;
  ++gone_;
}

void DestroyCountdowns::Compact() {
  size_t out = 0;
  for (const Entry& e : all_) {
    if (!e.c) continue;
    all_[out++] = e;
  }
  all_.resize(out);
  gone_ = 0;
}

size_t DestroyCountdowns::Due() {
  // Gaps are skipped by the tick at the cost of a load; squeezing them out every frame would move
  // every entry behind the first one.
  if (gone_ * 2 > all_.size()) Compact();
  return all_.size();
}

void DestroyCountdowns::Tick(size_t due, float dt) {
  const Scene* persistent = &Scenes::Persistent();
  const Scene* active = &Scenes::Active();
  auto counts = [&](const Node* n) {
    if (!n->activeInHierarchy()) return false;
    const Scene* s = n->scene();
    return s == persistent || s == active;
  };
  // Most effects share a parent: its answer is asked once, and again after anything was destroyed.
  const Node* lastParent = nullptr;
  bool parentCounts = false;
  // By index: a node's OnDestroy may add more, which wait for the next pass.
  for (size_t i = 0; i < due && i < all_.size(); ++i) {
    Entry& e = all_[i];
    if (!e.c) continue;
    if (!e.node) e.node = e.c->node();
    Node* n = e.node;
    if (!n || n->destroyed() || !n->activeSelf()) continue;
    const Node* p = n->parent();
    if (!p) {
      if (!counts(n)) continue;
    } else {
      if (p != lastParent) {
        lastParent = p;
        parentCounts = counts(p);
      }
      if (!parentCounts) continue;
    }
    e.seconds -= dt;
    if (e.seconds <= 0) {
      n->Destroy();
      lastParent = nullptr;
    }
  }
}

}  // namespace unpark

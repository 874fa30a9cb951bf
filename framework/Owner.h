#pragma once
// What timers and bus handlers belong to. A node stands for itself, a component for its node, and
// nothing for no owner. An owner that was named but is already destroyed resolves to no node and is
// flagged `gone`, so that callers can drop the work instead of handing it to a default owner.
#include <cstddef>

#include "engine/Node.h"

namespace unpark {

struct Owner {
  Node* node = nullptr;
  bool gone = false;  // an owner was given, but it has been destroyed
  Owner() = default;
  Owner(std::nullptr_t) {}                                                        // NOLINT: implicit by design
  Owner(Node* n) : node(n && !n->destroyed() ? n : nullptr), gone(n && n->destroyed()) {}  // NOLINT
  Owner(const Component* c) : Owner(c ? c->node() : nullptr) {}                  // NOLINT
  // A weak reference that no longer resolves is an owner that is gone.
  Owner(const NodeRef& r) : node(r.get()), gone(r.handle() && !r.get()) {}       // NOLINT
  explicit operator bool() const { return node != nullptr; }
};

}  // namespace unpark

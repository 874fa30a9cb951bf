#pragma once
// What timers and bus handlers belong to. A node stands for itself, a component for its node, and
// nothing for no owner.
#include <cstddef>

#include "engine/Node.h"

namespace unpark {

struct Owner {
  Node* node = nullptr;
  Owner() = default;
  Owner(std::nullptr_t) {}                                  // NOLINT: implicit by design
  Owner(Node* n) : node(n && !n->destroyed() ? n : nullptr) {}  // NOLINT
  Owner(const Component* c) : Owner(c ? c->node() : nullptr) {}  // NOLINT
  explicit operator bool() const { return node != nullptr; }
};

}  // namespace unpark

#pragma once
// Static members whose value belongs to the running game, not to the process: each reads and
// writes the copy in the current World, made on first use from `init` and gone with that World.
// They keep the spelling of a plain static (`UserData::user->coin`, `Hooks::fn = ...`), so the
// callers do not change. `Tag` tells two members of the same type apart.
#include <cstddef>
#include <utility>

#include "engine/World.h"

namespace unpark {

// A pointer-like member (std::unique_ptr, std::shared_ptr): `->`, `*`, `get()` and tests against
// null reach the pointee, as with the pointer itself.
template <class P, class Tag>
class WorldPtr {
 public:
  using Init = P (*)();
  constexpr explicit WorldPtr(Init init = nullptr) : init_(init) {}
  WorldPtr(const WorldPtr&) = delete;

  P& value() const {
    Box& b = World::Current().Get<Box>();
    if (!b.made) {
      b.made = true;
      if (init_) b.p = init_();
    }
    return b.p;
  }
  auto* get() const { return value().get(); }
  auto* operator->() const { return get(); }
  auto& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator P&() const { return value(); }  // NOLINT: passes as the pointer itself
  WorldPtr& operator=(P p) {
    value() = std::move(p);
    return *this;
  }
  void reset() { value().reset(); }
  friend bool operator==(const WorldPtr& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  struct Box {
    P p{};
    bool made = false;
  };
  Init init_;
};

// Any other member (a hook, a flag): converts to a reference to the World's value and is assigned
// like it; a callable is called through it.
template <class T, class Tag>
class WorldValue {
 public:
  using Init = T (*)();
  constexpr explicit WorldValue(Init init = nullptr) : init_(init) {}
  WorldValue(const WorldValue&) = delete;

  T& value() const {
    Box& b = World::Current().Get<Box>();
    if (!b.made) {
      b.made = true;
      if (init_) b.v = init_();
    }
    return b.v;
  }
  operator T&() const { return value(); }  // NOLINT: reads as the value itself
  WorldValue& operator=(T v) {
    value() = std::move(v);
    return *this;
  }
  template <class... A>
  decltype(auto) operator()(A&&... a) const {
    return value()(std::forward<A>(a)...);
  }
  explicit operator bool() const { return static_cast<bool>(value()); }

 private:
  struct Box {
    T v{};
    bool made = false;
  };
  Init init_;
};

}  // namespace unpark

#pragma once
// A value carried by a bus event: nothing, a bool, an int, a string, a 2-D or 3-D vector, an ad kind
// or a list of ints. Handlers take their parameters as these types and get them by position.
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Math.h"
#include "framework/EmAdType.h"

namespace unpark {

using EventArg = std::variant<std::monostate, bool, int, std::string, Vec2, Vec3, EmAdType, std::vector<int>>;

inline EventArg MakeEventArg(const char* s) { return std::string(s); }
template <typename T>
EventArg MakeEventArg(T&& v) {
  using D = std::decay_t<T>;
  if constexpr (std::is_same_v<D, EventArg>) return v;
  else if constexpr (std::is_same_v<D, std::nullptr_t>) return std::monostate{};
  else if constexpr (std::is_enum_v<D> && !std::is_same_v<D, EmAdType>) return static_cast<int>(v);
  else if constexpr (std::is_integral_v<D> && !std::is_same_v<D, bool>) return static_cast<int>(v);
  else return D(std::forward<T>(v));
}

// Reads an argument as the handler's parameter type; false when it holds another type.
template <typename P>
bool ReadEventArg(const EventArg& a, P& out) {
  using D = std::decay_t<P>;
  if constexpr (std::is_same_v<D, EventArg>) {
    out = a;
    return true;
  } else if constexpr (std::is_enum_v<D> && !std::is_same_v<D, EmAdType>) {
    if (auto* i = std::get_if<int>(&a)) { out = static_cast<D>(*i); return true; }
    return false;
  } else {
    if (auto* v = std::get_if<D>(&a)) { out = *v; return true; }
    return false;
  }
}

}  // namespace unpark

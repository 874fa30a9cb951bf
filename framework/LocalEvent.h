#pragma once
// The World's bus: handlers registered by event name, each owned by a node and dropped when
// that node is destroyed, called synchronously in registration order over a snapshot.
//
// A C++ callable has no identity, so each registration names its handler with a tag (for example
// "Game::OnStartGame"). The handler key is "<event>_<tag>"; an owner holds at most one handler per
// key, and Off with a tag removes by that key.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "framework/EventArg.h"
#include "framework/Owner.h"

namespace unpark {

using EventArgs = std::vector<EventArg>;

struct _Handler {
  int arity = 0;
  std::function<bool(const EventArgs&)> call;  // false when an argument has the wrong type
  std::string name;                            // the handler key
  NodeRef target;
  bool hasTarget = false;
  bool bonce = false;
  bool spent = false;  // a one-shot handler already delivered, awaiting removal
};

namespace detail {
template <typename T>
struct CallableTraits : CallableTraits<decltype(&T::operator())> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) const> {
  using Args = std::tuple<std::decay_t<A>...>;
  static constexpr int arity = sizeof...(A);
};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...)> : CallableTraits<R (C::*)(A...) const> {};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...)> {
  using Args = std::tuple<std::decay_t<A>...>;
  static constexpr int arity = sizeof...(A);
};
template <typename R, typename... A>
struct CallableTraits<std::function<R(A...)>> {
  using Args = std::tuple<std::decay_t<A>...>;
  static constexpr int arity = sizeof...(A);
};
}  // namespace detail

class LocalEvent {
 public:
  template <typename F>
  static void On(const std::string& eventName, const std::string& tag, F func, Owner target = nullptr,
                 bool bonce = false) {
    using Traits = detail::CallableTraits<std::decay_t<F>>;
    static_assert(Traits::arity <= 9, "an event carries at most 9 arguments");
    auto call = [func = std::move(func)](const EventArgs& args) mutable -> bool {
      typename Traits::Args params;
      bool ok = ReadAll(args, params, std::make_index_sequence<Traits::arity>{});
      if (!ok) return false;
      std::apply(func, params);
      return true;
    };
    _Add(eventName, tag, target, bonce, Traits::arity, std::move(call));
  }
  template <typename F>
  static void Once(const std::string& eventName, const std::string& tag, F func, Owner target = nullptr) {
    On(eventName, tag, std::move(func), target, true);
  }
  // Handlers of that tag owned by `target` (any owner when target is none).
  static void Off(const std::string& eventName, const std::string& tag, Owner target);
  // Every handler of the event owned by `target`.
  static void Off(const std::string& eventName, Owner target);
  static void OffAll(Owner target);

  template <typename... A>
  static void Send(const std::string& eventName, A&&... args) {
    static_assert(sizeof...(A) <= 9, "an event carries at most 9 arguments");
    SendArgs(eventName, EventArgs{MakeEventArg(std::forward<A>(args))...});
  }
  static void SendArgs(const std::string& eventName, const EventArgs& args);

  static size_t HandlerCount(const std::string& eventName);
  static bool HasEvent(const std::string& eventName);

 private:
  template <typename Tuple, size_t... I>
  static bool ReadAll(const EventArgs& args, Tuple& out, std::index_sequence<I...>) {
    return (ReadEventArg(args[I], std::get<I>(out)) && ...);
  }
  static void _Add(const std::string& eventName, const std::string& tag, Owner target, bool bonce, int arity,
                   std::function<bool(const EventArgs&)> call);
  static void _Del(const std::string& eventName, const std::string& tag, Owner target, bool anyOwner);
  // By handle, because the owner is already marked destroyed when its marker hears of it.
  static void _DelOwner(Handle owner);
  friend class _EventBehaviour;
};

// Attached to every owner that has handlers; removes them all when the owner is destroyed.
class _EventBehaviour final : public Component {
 public:
  void OnDestroy() override { LocalEvent::_DelOwner(node()->handle()); }
  std::string TypeName() const override { return "_EventBehaviour"; }
};

}  // namespace unpark

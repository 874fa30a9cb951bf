/*
 * Keeps the World's event handlers in one list per event name and adds, removes and calls them. On
 * and Once arrive in _Add, which also gives the owner's node an _EventBehaviour; when that node is
 * destroyed, the component calls _DelOwner. Send packs its arguments and lands in SendArgs, which
 * calls a copy of the list and then takes out the one-shot handlers. A list that a removal leaves
 * empty is erased with its name, so HasEvent need only look for the key.
 */
#include "framework/LocalEvent.h"

#include "engine/World.h"

#include <algorithm>

namespace unpark {
namespace {

using HandlerList = std::vector<std::shared_ptr<_Handler>>;

struct HandlerMap {
  std::map<std::string, HandlerList> byName;
};
std::map<std::string, HandlerList>& handlerss() { return World::Current().Get<HandlerMap>().byName; }

// Event "Start" with tag "Menu" gives "Start_Menu". An empty tag gives an empty key, which _Del
// takes as matching every handler of the event.
std::string KeyOf(const std::string& eventName, const std::string& tag) {
  return tag.empty() ? std::string() : eventName + "_" + tag;
}

bool SameOwner(const _Handler& h, Owner target) {
  if (!target) return !h.hasTarget;
  return h.hasTarget && h.target.handle() == target.node->handle();
}

}  // namespace

// A second registration with the same key and owner is dropped, and the first callable stays.
void LocalEvent::_Add(const std::string& eventName, const std::string& tag, Owner target, bool bonce, int arity,
                      std::function<bool(const EventArgs&)> call) {
  // A destroyed owner would never hear of it again; keeping it ownerless would make it immortal.
  if (target.gone) return;
  std::string key = KeyOf(eventName, tag);
  auto& map = handlerss();
  auto it = map.find(eventName);
  if (it != map.end()) {
    // A one-shot handler already delivered is on its way out and does not block re-registration.
    for (auto& h : it->second)
      if (h->name == key && SameOwner(*h, target) && !h->spent) return;
  }
  auto h = std::make_shared<_Handler>();
  h->arity = arity;
  h->call = std::move(call);
  h->name = key;
  h->hasTarget = static_cast<bool>(target);
  if (target) h->target = NodeRef(target.node);
  h->bonce = bonce;
  // Appending keeps registration order; a handler added while its event is being sent is not in
  // that delivery's copy and first hears the next send.
  map[eventName].push_back(std::move(h));
  if (target && !target.node->GetComponent<_EventBehaviour>()) target.node->AddComponent<_EventBehaviour>();
}

void LocalEvent::_Del(const std::string& eventName, const std::string& tag, Owner target, bool anyOwner) {
  auto& map = handlerss();
  auto it = map.find(eventName);
  if (it == map.end()) return;
  std::string key = KeyOf(eventName, tag);
  auto& list = it->second;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const auto& h) {
                              bool keyMatch = key.empty() || h->name == key;
                              bool ownerMatch = anyOwner || SameOwner(*h, target);
                              return keyMatch && ownerMatch;
                            }),
             list.end());
  if (list.empty()) map.erase(it);
}

// A destroyed owner's handlers went with it; it must not widen the removal to every owner.
void LocalEvent::Off(const std::string& eventName, const std::string& tag, Owner target) {
  if (target.gone) return;
  _Del(eventName, tag, target, !target);
}

// With no owner given this clears the event for all owners, since the empty tag matches every key.
void LocalEvent::Off(const std::string& eventName, Owner target) {
  if (target.gone) return;
  _Del(eventName, "", target, !target);
}

void LocalEvent::OffAll(Owner target) {
  if (!target) return;
  _DelOwner(target.node->handle());
}

void LocalEvent::_DelOwner(Handle h) {
  auto& map = handlerss();
  for (auto it = map.begin(); it != map.end();) {
    auto& list = it->second;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const auto& x) { return x->hasTarget && x->target.handle() == h; }),
               list.end());
    it = list.empty() ? map.erase(it) : std::next(it);
  }
}

void LocalEvent::SendArgs(const std::string& eventName, const EventArgs& args) {
  auto& map = handlerss();
  auto it = map.find(eventName);
  if (it == map.end()) return;
  // Callbacks may add or remove handlers, so the loop walks a copy; its shared pointers also keep
  // a removed handler's callable alive until the delivery ends.
  HandlerList snapshot = it->second;
  int n = static_cast<int>(args.size());
  for (auto& h : snapshot) {
    // An owner destroyed earlier in this delivery takes its handlers with it.
    if (h->hasTarget && !h->target) continue;
    // A one-shot handler reached again by a nested send of the same event is not called twice.
    if (h->spent) continue;
    if (h->arity != n) {
      Log::Error(eventName + " 参数数量错误");
      continue;
    }
    // Set before the call, so that the handler can already register itself anew under the same key
    // from inside it.
    if (h->bonce) h->spent = true;
    if (!h->call(args)) Log::Error(eventName + " 参数类型错误");
  }
  // The list is looked up afresh for each handler, because a callback or the previous round may
  // have erased the whole entry and left `it` dangling.
  for (auto& h : snapshot) {
    if (!h->bonce) continue;
    auto live = map.find(eventName);
    if (live == map.end()) break;
    auto& list = live->second;
    auto pos = std::find(list.begin(), list.end(), h);
    if (pos != list.end()) list.erase(pos);
    if (list.empty()) map.erase(live);
  }
}

size_t LocalEvent::HandlerCount(const std::string& eventName) {
  auto it = handlerss().find(eventName);
  return it == handlerss().end() ? 0 : it->second.size();
}

bool LocalEvent::HasEvent(const std::string& eventName) { return handlerss().count(eventName) > 0; }


}  // namespace unpark

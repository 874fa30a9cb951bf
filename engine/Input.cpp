/*
 * Buffers pointer and wheel events until Deliver hands them to listeners from the highest priority
 * down, stopping at the first that returns true. Pointer events all go out before wheel events,
 * whatever order they were queued in. The queues, listeners and screen metrics share one slot of
 * the current World.
 */
#include "engine/Input.h"

#include "engine/World.h"

#include <algorithm>
#include <map>

namespace unpark {
namespace {

struct InputState {
  std::vector<PointerEvent> queue;
  struct Entry {
    int id, priority;
    Input::Listener fn;
  };
  std::vector<Entry> listeners;
  std::vector<WheelEvent> wheelQueue;
  struct WheelEntry {
    int id, priority;
    Input::WheelListener fn;
  };
  std::vector<WheelEntry> wheelListeners;
  int nextId = 1;
  std::function<bool()> blocked;
  bool down = false;
  Vec2 pos;
  int width = 720, height = 1280;
  Screen::Rect safe{0, 0, 720, 1280};
  bool safeSet = false;
};

InputState& S() { return World::Current().Get<InputState>(); }

}  // namespace

void Input::Queue(const PointerEvent& e) { S().queue.push_back(e); }

void Input::Deliver() {
  // Taken out before dispatch, so a pointer event queued by a listener waits for the next Deliver;
  // a wheel event queued there still goes out below.
  auto events = std::move(S().queue);
  S().queue.clear();
  for (const auto& e : events) {
    // Position and button state are updated ahead of the filter, so an Up that arrives while input
    // is blocked still clears `down`.
    S().pos = e.position;
    if (e.type == PointerType::Down) S().down = true;
    if (e.type == PointerType::Up) S().down = false;
    if (S().blocked && S().blocked()) continue;
    // A listener may add or remove listeners, so each event walks its own copy; changes count from
    // the next event.
    auto snapshot = S().listeners;
    for (auto& l : snapshot)
      if (l.fn(e)) break;
  }
  auto wheels = std::move(S().wheelQueue);
  S().wheelQueue.clear();
  for (const auto& e : wheels) {
    if (S().blocked && S().blocked()) continue;
    auto snapshot = S().wheelListeners;
    for (auto& l : snapshot)
      if (l.fn(e)) break;
  }
}

void Input::QueueWheel(const WheelEvent& e) { S().wheelQueue.push_back(e); }

int Input::AddWheelListener(int priority, WheelListener l) {
  int id = S().nextId++;
  auto& ls = S().wheelListeners;
  auto it = std::find_if(ls.begin(), ls.end(), [&](const auto& x) { return x.priority < priority; });
  ls.insert(it, InputState::WheelEntry{id, priority, std::move(l)});
  return id;
}

void Input::RemoveWheelListener(int id) {
  auto& ls = S().wheelListeners;
  ls.erase(std::remove_if(ls.begin(), ls.end(), [id](const auto& x) { return x.id == id; }), ls.end());
}

int Input::AddListener(int priority, Listener l) {
  int id = S().nextId++;
  auto& ls = S().listeners;
  InputState::Entry e{id, priority, std::move(l)};
  // Inserting before the first lower priority keeps equals in order of registration: 5 added to
  // 10, 5, 0 lands between 5 and 0.
  auto it = std::find_if(ls.begin(), ls.end(), [&](const auto& x) { return x.priority < priority; });
  ls.insert(it, std::move(e));
  return id;
}

void Input::RemoveListener(int id) {
  auto& ls = S().listeners;
  ls.erase(std::remove_if(ls.begin(), ls.end(), [id](const auto& x) { return x.id == id; }), ls.end());
}

void Input::SetFilter(std::function<bool()> blocked) { S().blocked = std::move(blocked); }
bool Input::pointerDown() { return S().down; }
Vec2 Input::pointerPosition() { return S().pos; }

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }

void Screen::SetSize(int w, int h) {
  S().width = w;
  S().height = h;
  // The safe area follows the full screen until SetSafeArea is called; after that a resize leaves
  // it alone.
  if (!S().safeSet) S().safe = {0, 0, float(w), float(h)};
}

Screen::Rect Screen::safeArea() { return S().safe; }

void Screen::SetSafeArea(Rect r) {
  S().safe = r;
  S().safeSet = true;
}

}  // namespace unpark

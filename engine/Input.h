#pragma once
// Pointer events from the back end, delivered once per frame in arrival order. Listeners are asked
// from the highest priority down (the UI before the board); the first that takes an event ends its
// delivery. A filter (the window manager's touch locks) can switch delivery off entirely.
#include <functional>
#include <vector>

#include "engine/Math.h"

namespace unpark {

enum class PointerType { Down, Up, Move, Enter, Exit };

struct PointerEvent {
  PointerType type = PointerType::Down;
  Vec2 position;  // screen pixels, origin at the bottom left
  int pointerId = 0;
};

// A mouse wheel turn over `position`: `dy` notches, positive when turned away from the user.
struct WheelEvent {
  Vec2 position;
  float dy = 0;
};

class Input {
 public:
  using Listener = std::function<bool(const PointerEvent&)>;
  // Back ends queue events; the engine delivers them at the start of the next frame.
  static void Queue(const PointerEvent& e);
  static void Deliver();
  static int AddListener(int priority, Listener l);
  static void RemoveListener(int id);
  static void SetFilter(std::function<bool()> blocked);
  // Wheel turns, delivered after the frame's pointer events, to the same priorities and filter.
  using WheelListener = std::function<bool(const WheelEvent&)>;
  static void QueueWheel(const WheelEvent& e);
  static int AddWheelListener(int priority, WheelListener l);
  static void RemoveWheelListener(int id);
  // The latest pointer state, as a polled API would see it.
  static bool pointerDown();
  static Vec2 pointerPosition();
};

class Screen {
 public:
  static int width();
  static int height();
  static void SetSize(int w, int h);
  // Safe area in screen pixels, origin bottom left.
  struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
  };
  static Rect safeArea();
  static void SetSafeArea(Rect r);
};

}  // namespace unpark

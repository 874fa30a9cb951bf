#pragma once
// Hooks the framework's per-frame work into the engine: the main-thread queue of the dispatcher
// after the behaviours, then the frame timers.
namespace unpark {

class Framework {
 public:
  // Idempotent; call again after Engine::Reset.
  static void Install();
  // Tests and shutdown: drops every node, handler, hook and queued job, and restarts the frame clock.
  static void ResetForTests();
};

}  // namespace unpark

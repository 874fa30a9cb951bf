#pragma once
// The frame loop's settings and the back end of one World (World.h runs the frame). Phase hooks are
// for observers after a phase's own work; every system of the frame is stepped by the World itself.
#include <functional>
#include <vector>

namespace unpark {

enum class FramePhase { Input, Behaviours, Timers, Tweens, Physics, Destroy, Render };

class Backend {
 public:
  virtual ~Backend() = default;
  // Queues this frame's pointer events (Input::Queue) and reports a request to quit.
  virtual void PollInput() = 0;
  virtual void Render() = 0;
  virtual bool QuitRequested() const = 0;
  // Seconds since the previous frame.
  virtual float NextDelta() = 0;
};

class World;

class Engine {
 public:
  // The Engine of the current World.
  static Engine& Get();

  void SetBackend(Backend* backend) { backend_ = backend; }
  Backend* backend() const { return backend_; }
  // Longer frames are cut to this, so that no single step moves the simulation too far.
  float maxDelta = 0.05f;

  // Runs after the built-in work of its phase, in order of registration.
  int AddPhaseHook(FramePhase phase, std::function<void(float dt)> hook);
  void RemovePhaseHook(int id);

  // One frame with the given unscaled delta (clamped to maxDelta).
  void RunFrame(float unscaledDt);
  // One frame with the back end's delta; false once the back end asks to quit.
  bool Step();
  // Frames until `done` is true or `maxFrames` ran; returns the frames run.
  int RunUntil(const std::function<bool()>& done, int maxFrames);
  void RequestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_ || (backend_ && backend_->QuitRequested()); }

 private:
  friend class World;
  explicit Engine(World& w) : world_(&w) {}
  void RunHooks(FramePhase phase, float dt);
  struct Hook {
    int id;
    FramePhase phase;
    std::function<void(float)> fn;
  };
  std::vector<Hook> hooks_;
  int nextHook_ = 1;
  World* world_;
  Backend* backend_ = nullptr;
  bool quit_ = false;
};

}  // namespace unpark

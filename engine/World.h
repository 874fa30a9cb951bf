#pragma once
// Everything one running game owns: the frame loop and its systems, the scenes and their nodes, and
// typed slots for the state of higher layers. A thread works on the World its Scope made current;
// two Worlds on two threads share nothing mutable.
//
// The frame, in a fixed order: input → behaviours (scene order), then the DestroyAfter countdowns →
// main-thread queue → timers → tweens → physics → end-of-frame destruction → render.
//
// Teardown, in this order: every node of every scene (so components still reach every system),
// then the slots in reverse order of creation, then the frame timers and the main-thread queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/DestroyCountdowns.h"
#include "engine/Engine.h"
#include "engine/FrameTimers.h"
#include "engine/MainQueue.h"

namespace unpark {

class Node;

namespace world_detail {
int NextSlotId();
template <class T>
int SlotId() {
  static const int id = NextSlotId();
  return id;
}
}  // namespace world_detail

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The World of this thread; aborts when no Scope is open, since state would go nowhere.
  static World& Current();
  static World* TryCurrent();

  // Makes a World current on this thread until the end of the scope (the previous one comes back).
  class Scope {
   public:
    explicit Scope(World& w);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* prev_;
  };

  // The slot of type T, made (default-constructed) on first use and destroyed with the World.
  template <class T>
  T& Get() {
    int id = world_detail::SlotId<T>();
    if (id < static_cast<int>(slots_.size()) && slots_[id].p) return *static_cast<T*>(slots_[id].p);
    return *static_cast<T*>(Make(id, [] { return static_cast<void*>(new T()); },
                                 [](void* p) { delete static_cast<T*>(p); }));
  }
  // The slot if it was made, else null.
  template <class T>
  T* Find() {
    int id = world_detail::SlotId<T>();
    return id < static_cast<int>(slots_.size()) ? static_cast<T*>(slots_[id].p) : nullptr;
  }

  void RunFrame(float unscaledDt);
  bool Step();
  int RunUntil(const std::function<bool()>& done, int maxFrames);

  Engine& engine() { return engine_; }
  FrameTimers& timers() { return timers_; }
  DestroyCountdowns& countdowns() { return countdowns_; }
  MainQueue& mainQueue() { return *mainQueue_; }
  // Shared with worker threads, whose results may arrive after the World is gone.
  const std::shared_ptr<MainQueue>& mainQueueHandle() const { return mainQueue_; }

 private:
  struct Slot {
    void* p = nullptr;
    void (*del)(void*) = nullptr;
  };
  void* Make(int id, void* (*make)(), void (*del)(void*));
  void UpdateBehaviours(float dt);
  struct PendingBehaviour;
  static void CollectBehaviours(Node* n, std::vector<PendingBehaviour>& out);

  // Declared first, destroyed last: destructors of everything below may still queue or cancel.
  std::shared_ptr<MainQueue> mainQueue_ = std::make_shared<MainQueue>();
  FrameTimers timers_;
  DestroyCountdowns countdowns_;
  Engine engine_;
  std::vector<Slot> slots_;
  std::vector<int> order_;  // slot ids in order of creation
  // The behaviour pass's list, kept between frames so that a frame allocates nothing.
  std::vector<PendingBehaviour> behaviours_;
};

}  // namespace unpark

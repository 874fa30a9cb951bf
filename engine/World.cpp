
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tween.h"

namespace unpark {

namespace world_detail {
int NextSlotId() {
  static std::atomic<int> next{0};
  return next++;
}
}  // namespace world_detail

namespace {
thread_local World* current = nullptr;
}  // namespace

// Complete before the constructor: the behaviour list's members need it.
struct World::PendingBehaviour {
  Handle node;
  Behaviour* b;
};

World::World() : engine_(*this) {}

World::~World() {
  Scope scope(*this);
  mainQueue_->Clear();
  // Nodes first, while every system their components leave is still there.
  Scenes::ResetAll();
  // Then the slots, newest first: a slot made while another was being built may rely on it. A
  // destructor that touches a slot already gone makes it again; it goes in this same loop.
  while (!order_.empty()) {
    int id = order_.back();
    order_.pop_back();
    Slot s = slots_[id];
    slots_[id] = Slot{};
    s.del(s.p);
  }
}

World& World::Current() {
  if (!current) {
    std::fprintf(stderr, "unpark: no World is current on this thread\n");
    std::abort();
  }
  return *current;
}

World* World::TryCurrent() { return current; }

World::Scope::Scope(World& w) : prev_(current) { current = &w; }
World::Scope::~Scope() { current = prev_; }

void* World::Make(int id, void* (*make)(), void (*del)(void*)) {
  // Built before it is recorded, so whatever its constructor made goes after it.
  void* p = make();
  if (id >= static_cast<int>(slots_.size())) slots_.resize(id + 1);
  slots_[id] = Slot{p, del};
  order_.push_back(id);
  return p;
}

void World::CollectBehaviours(Node* n, std::vector<PendingBehaviour>& out) {
  if (!n->activeSelf() || n->behaviourCount() == 0) return;
  int own = 0;
  for (const auto& c : n->components()) {
    if (!c->isBehaviour()) continue;
    auto* b = static_cast<Behaviour*>(c.get());
    if (b->resting_) continue;
    out.push_back({n->handle(), b});
    ++own;
  }
  // The children hold none when this node holds them all: not even looked at.
  if (own == n->behaviourCount()) return;
  for (int i = 0; i < n->childCount(); ++i) {
    Node* c = n->child(i);
    // Checked here rather than in the call: a node may hold a thousand children without any.
    if (c->behaviourCount() != 0) CollectBehaviours(c, out);
  }
}

void World::UpdateBehaviours(float dt) {
  // A snapshot: behaviours added during this pass start next frame; destroyed ones are skipped.
  // The list is taken out while it runs, so a pass started from inside a behaviour gets its own.
  std::vector<PendingBehaviour> list = std::move(behaviours_);
  list.clear();
  const size_t countdowns = countdowns_.Due();
  CollectBehaviours(Scenes::Persistent().root(), list);
  CollectBehaviours(Scenes::Active().root(), list);
  const SlotTable<Node>& handles = Node::Handles();
  for (auto& p : list) {
    Node* n = Node::FromHandle(handles, p.node);
    if (!n || !n->activeInHierarchy() || !p.b->enabled) continue;
    if (!p.b->started_) {
      p.b->started_ = true;
      p.b->Start();
      // Start may have destroyed or switched off its node.
      n = Node::FromHandle(handles, p.node);
      if (!n || !n->activeInHierarchy() || !p.b->enabled) continue;
    }
    p.b->Update(dt);
  }
  countdowns_.Tick(countdowns, dt);
  if (list.capacity() > behaviours_.capacity()) behaviours_ = std::move(list);
}

void World::RunFrame(float unscaledDt) {
  Scope scope(*this);
  Engine& e = engine_;
  if (unscaledDt < 0) unscaledDt = 0;
  if (unscaledDt > e.maxDelta) unscaledDt = e.maxDelta;
  Time::BeginFrame(unscaledDt);
  float dt = Time::deltaTime();
  if (e.backend_) e.backend_->PollInput();
  Input::Deliver();
  e.RunHooks(FramePhase::Input, dt);
  UpdateBehaviours(dt);
  // Results of worker jobs land after the behaviours, before the timers.
  mainQueue_->RunPending();
  e.RunHooks(FramePhase::Behaviours, dt);
  timers_.Update(dt);
  e.RunHooks(FramePhase::Timers, dt);
  Tweens::Update(dt, Time::unscaledDeltaTime());
  e.RunHooks(FramePhase::Tweens, dt);
  if (PhysicsWorld* p = Find<PhysicsWorld>()) p->Advance(dt);
  e.RunHooks(FramePhase::Physics, dt);
  e.RunHooks(FramePhase::Destroy, dt);
  Node::FlushDestroyed();
  e.RunHooks(FramePhase::Render, dt);
  if (e.backend_) e.backend_->Render();
}

bool World::Step() {
  if (engine_.quitRequested()) return false;
  RunFrame(engine_.backend_ ? engine_.backend_->NextDelta() : 1.0f / 60.0f);
  return !engine_.quitRequested();
}

int World::RunUntil(const std::function<bool()>& done, int maxFrames) {
  Scope scope(*this);
  int n = 0;
  while (n < maxFrames && !(done && done()) && !engine_.quitRequested()) {
    RunFrame(engine_.backend_ ? engine_.backend_->NextDelta() : 1.0f / 60.0f);
    ++n;
  }
  return n;
}

}  // namespace unpark

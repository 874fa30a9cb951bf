#include "engine/Engine.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace unpark {

Engine& Engine::Get() {
  static Engine e;
  return e;
}

int Engine::AddPhaseHook(FramePhase phase, std::function<void(float)> hook) {
  int id = nextHook_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::RemovePhaseHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
               hooks_.end());
}

namespace {

struct Pending {
  Handle node;
  Behaviour* b;
};

void Collect(Node* n, std::vector<Pending>& out) {
  if (!n->activeSelf()) return;
  for (const auto& c : n->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.push_back({n->handle(), b});
  for (int i = 0; i < n->childCount(); ++i) Collect(n->child(i), out);
}

}  // namespace

void Engine::UpdateBehaviours(float dt) {
  // A snapshot: behaviours added during this pass start next frame; destroyed ones are skipped.
  std::vector<Pending> list;
  Collect(Scenes::Persistent().root(), list);
  Collect(Scenes::Active().root(), list);
  for (auto& p : list) {
    Node* n = Node::FromHandle(p.node);
    if (!n || !n->activeInHierarchy() || !p.b->enabled) continue;
    if (!p.b->started_) {
      p.b->started_ = true;
      p.b->Start();
      // Start may have destroyed or switched off its node.
      n = Node::FromHandle(p.node);
      if (!n || !n->activeInHierarchy() || !p.b->enabled) continue;
    }
    p.b->Update(dt);
  }
}

void Engine::RunFrame(float unscaledDt) {
  if (unscaledDt < 0) unscaledDt = 0;
  if (unscaledDt > maxDelta) unscaledDt = maxDelta;
  Time::BeginFrame(unscaledDt);
  float dt = Time::deltaTime();
  auto runHooks = [&](FramePhase ph) {
    auto snapshot = hooks_;
    for (auto& h : snapshot)
      if (h.phase == ph) h.fn(dt);
  };
  if (backend_) backend_->PollInput();
  Input::Deliver();
  runHooks(FramePhase::Input);
  UpdateBehaviours(dt);
  runHooks(FramePhase::Behaviours);
  runHooks(FramePhase::Timers);
  runHooks(FramePhase::Tweens);
  runHooks(FramePhase::Physics);
  runHooks(FramePhase::Destroy);
  Node::FlushDestroyed();
  runHooks(FramePhase::Render);
  if (backend_) backend_->Render();
}

bool Engine::Step() {
  if (quitRequested()) return false;
  RunFrame(backend_ ? backend_->NextDelta() : 1.0f / 60.0f);
  return !quitRequested();
}

int Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
  int n = 0;
  while (n < maxFrames && !(done && done()) && !quitRequested()) {
    RunFrame(backend_ ? backend_->NextDelta() : 1.0f / 60.0f);
    ++n;
  }
  return n;
}

void Engine::Reset() {
  hooks_.clear();
  quit_ = false;
  maxDelta = 0.05f;
}

}  // namespace unpark

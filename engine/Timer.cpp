#include "engine/Timer.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/World.h"

namespace unpark {

Timer::Timer() : timers_(&World::Current().timers()) { timers_->all_.push_back(this); }

Timer::~Timer() {
  auto& all = timers_->all_;
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

int32_t Timer::AddTime(std::function<void()> func, float time, bool once, const std::string& name) {
  auto e = std::make_unique<_TTime>();
  e->func = std::move(func);
  e->tarTime = time;
  e->curTime = 0;
  e->once = once;
  e->name = name;
  e->timeid = timers_->NextId();
  _TTime* added = e.get();
  mTimelist.push_back(std::move(e));
  if (time == 0 && added->func) {
    ++running_;
    added->func();
    EndRun();
  }
  return added->timeid;
}

void Timer::Delete(size_t i) {
  if (running_) {
    mTimelist[i]->dead = true;
    ++dead_;
  } else {
    mTimelist.erase(mTimelist.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void Timer::EraseDead() {
  mTimelist.erase(std::remove_if(mTimelist.begin(), mTimelist.end(), [](const auto& e) { return e->dead; }),
                  mTimelist.end());
  dead_ = 0;
}

void Timer::DelTime(const std::string& name) {
  for (size_t i = 0; i < mTimelist.size(); ++i)
    if (!mTimelist[i]->dead && mTimelist[i]->name == name) return Delete(i);
}

void Timer::DelTime(int32_t timeid) {
  for (size_t i = 0; i < mTimelist.size(); ++i)
    if (!mTimelist[i]->dead && mTimelist[i]->timeid == timeid) return Delete(i);
}

void Timer::DelTimeAll() {
  if (!running_) {
    mTimelist.clear();
    return;
  }
  for (size_t i = 0; i < mTimelist.size(); ++i)
    if (!mTimelist[i]->dead) Delete(i);
}

void Timer::DelTimeNotOnceAll() {
  for (size_t i = mTimelist.size(); i-- > 0;)
    if (!mTimelist[i]->dead && !mTimelist[i]->once) Delete(i);
}

bool Timer::IsBeTime(const std::string& name) const {
  return std::any_of(mTimelist.begin(), mTimelist.end(), [&](const auto& e) { return !e->dead && e->name == name; });
}

std::function<void()>* Timer::Callback(int32_t timeid) {
  // From the back: it is asked for an entry just added.
  for (size_t i = mTimelist.size(); i-- > 0;)
    if (!mTimelist[i]->dead && mTimelist[i]->timeid == timeid) return &mTimelist[i]->func;
  return nullptr;
}

void Timer::Advance(_TTime* e, float dt, bool& ownerGone, const NodeRef& owner) {
  e->curTime += dt;
  if (e->tarTime <= e->curTime) {
    e->curTime = e->once ? -1.0f : e->curTime - e->tarTime;
    if (e->func) e->func();
    // A callback that destroyed the owner ends the owner's timers at once.
    if (node() && !owner) ownerGone = true;
  }
}

void Timer::Sweep(_TTime* e) {
  if (e->once && e->curTime == -1.0f && !e->dead) {
    e->dead = true;
    ++dead_;
  }
}

void Timer::UpdateTime(float dt) {
  if (mTimelist.empty()) return;
  NodeRef owner(node());
  bool ownerGone = false;
  ++running_;
  if (running_ == 1) {
    // The entries as the frame starts are the first n: later ones were added by its callbacks, and
    // nothing moves while callbacks run. A deleted one still runs this frame.
    const size_t n = mTimelist.size();
    for (size_t i = 0; i < n && !ownerGone; ++i) Advance(mTimelist[i].get(), dt, ownerGone, owner);
    if (!ownerGone)
      for (size_t i = 0; i < n; ++i) Sweep(mTimelist[i].get());
  } else {
    // Updated again from inside one of its own callbacks: the entries not deleted so far.
    std::vector<_TTime*> live;
    for (auto& e : mTimelist)
      if (!e->dead) live.push_back(e.get());
    for (size_t i = 0; i < live.size() && !ownerGone; ++i) Advance(live[i], dt, ownerGone, owner);
    if (!ownerGone)
      for (_TTime* e : live) Sweep(e);
  }
  EndRun();
}

void FrameTimers::Update(float dt) {
  // The timers as the frame starts; one destroyed by a callback on the way is skipped. The list's
  // storage is kept between frames.
  std::vector<CompRef<Timer>> live = std::move(live_);
  live.assign(all_.begin(), all_.end());
  for (auto& ref : live) {
    Timer* t = ref.get();
    if (!t || !t->node()->activeInHierarchy()) continue;
    t->UpdateTime(dt);
  }
  live.clear();
  if (live.capacity() > live_.capacity()) live_ = std::move(live);
}

}  // namespace unpark

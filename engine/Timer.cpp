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
  auto e = std::make_shared<_TTime>();
  e->func = std::move(func);
  e->tarTime = time;
  e->curTime = 0;
  e->once = once;
  e->name = name;
  e->timeid = timers_->NextId();
  int32_t id = e->timeid;
  auto fn = e->func;
  mTimelist.push_back(std::move(e));
  if (time == 0 && fn) fn();
  return id;
}

void Timer::DelTime(const std::string& name) {
  auto it = std::find_if(mTimelist.begin(), mTimelist.end(), [&](const auto& e) { return e->name == name; });
  if (it != mTimelist.end()) mTimelist.erase(it);
}

void Timer::DelTime(int32_t timeid) {
  auto it = std::find_if(mTimelist.begin(), mTimelist.end(), [&](const auto& e) { return e->timeid == timeid; });
  if (it != mTimelist.end()) mTimelist.erase(it);
}

void Timer::DelTimeAll() { mTimelist.clear(); }

void Timer::DelTimeNotOnceAll() {
  mTimelist.erase(std::remove_if(mTimelist.begin(), mTimelist.end(), [](const auto& e) { return !e->once; }),
                  mTimelist.end());
}

bool Timer::IsBeTime(const std::string& name) const {
  return std::any_of(mTimelist.begin(), mTimelist.end(), [&](const auto& e) { return e->name == name; });
}

void Timer::UpdateTime(float dt) {
  if (mTimelist.empty()) return;
  NodeRef owner(node());
  // The snapshot holds every entry alive while the callbacks run, so a callback that deletes its
  // own entry is still safe to run to its end. Its storage is kept between frames (taken out while
  // in use, so a nested update gets its own).
  std::vector<std::shared_ptr<_TTime>> snapshot = std::move(snapshot_);
  snapshot.assign(mTimelist.begin(), mTimelist.end());
  bool ownerGone = false;
  for (auto& e : snapshot) {
    e->curTime += dt;
    if (e->tarTime <= e->curTime) {
      e->curTime = e->once ? -1.0f : e->curTime - e->tarTime;
      if (e->func) e->func();
      // A callback that destroyed the owner ends the owner's timers at once.
      if (node() && !owner) {
        ownerGone = true;
        break;
      }
    }
  }
  if (!ownerGone)
    for (auto& e : snapshot) {
      if (e->once && e->curTime == -1.0f) DelTime(e->timeid);
    }
  snapshot.clear();
  if (snapshot.capacity() > snapshot_.capacity()) snapshot_ = std::move(snapshot);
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

#include <algorithm>
#include <memory>

#include "engine/Clock.h"
#include "framework/Timer.h"
#include "framework/UIBase.h"

namespace unpark {

namespace {

// One frame of a progress timer. Its state lives in the stored callback, which the timer calls in
// place, so a progress timer allocates nothing besides its entry and a frame touches no other memory.
struct ProgressStep {
  std::function<void(float)> func;
  float time;
  NodeRef owner;
  int32_t id = 0;
  float acc = 0;
  void operator()() {
    if (func) func(std::min(1.0f, acc / time));
    if (time <= acc) {
      UIBase::DelTime(Owner(owner.get()), id);
    } else {
      acc += Time::deltaTime();
    }
  }
};

}  // namespace

int32_t UIBase::AddTime(std::function<void()> func, float time, Owner obj, const std::string& name, bool bRepeat,
                        bool once) {
  if (!obj) return 0;
  Timer* t = obj.node->GetComponent<Timer>();
  if (!t) {
    t = obj.node->AddComponent<Timer>();
  } else if (!bRepeat && t->IsBeTime(name)) {
    return 0;
  }
  return t->AddTime(std::move(func), time, once, name);
}

int32_t UIBase::AddTimeOnce(std::function<void()> func, float time, Owner obj, const std::string& name) {
  // A destroyed owner drops the timer; only a missing owner falls back to the UIBase instance.
  if (obj.gone) return 0;
  Owner owner = obj ? obj : Owner(Ins());
  return AddTime(std::move(func), time, owner, name, true, true);
}

int32_t UIBase::AddTimePr(std::function<void(float)> func, float time, Owner obj, const std::string& name) {
  if (obj.gone) return 0;
  if (time <= 0) {
    if (func) func(1.0f);
    return 0;
  }
  Owner owner = obj ? obj : Owner(Ins());
  int32_t id = AddTime(ProgressStep{std::move(func), time, NodeRef(owner.node)}, 0, owner, name, true, false);
  // The step learns its id only now (its first call, inside AddTime, has none yet, as it needs none).
  if (Timer* t = id ? owner.node->GetComponent<Timer>() : nullptr)
    if (std::function<void()>* f = t->Callback(id))
      if (auto* step = f->target<ProgressStep>()) step->id = id;
  return id;
}

void UIBase::DelTime(Owner obj, const std::string& name) {
  if (!obj) return;
  if (Timer* t = obj.node->GetComponent<Timer>()) t->DelTime(name);
}

void UIBase::DelTime(Owner obj, int32_t timeid) {
  if (!obj) return;
  if (Timer* t = obj.node->GetComponent<Timer>()) t->DelTime(timeid);
}

void UIBase::DelTimeAll(Owner obj) {
  if (!obj) return;
  if (Timer* t = obj.node->GetComponent<Timer>()) t->DelTimeAll();
}

}  // namespace unpark

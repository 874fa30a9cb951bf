#include <memory>

#include "engine/Clock.h"
#include "framework/Timer.h"
#include "framework/UIBase.h"

namespace unpark {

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
  NodeRef ownerRef(owner.node);
  auto id = std::make_shared<int32_t>(0);
  auto acc = std::make_shared<float>(0.0f);
  auto step = [func, time, ownerRef, id, acc]() {
    if (func) func(std::min(1.0f, *acc / time));
    if (time <= *acc) {
      DelTime(Owner(ownerRef.get()), *id);
    } else {
      *acc += Time::deltaTime();
    }
  };
  *id = AddTime(step, 0, owner, name, true, false);
  return *id;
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

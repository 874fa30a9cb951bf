#pragma once
// Frame timers of one owner node, in creation order. Ids come from one counter for the World,
// start at 1 and are never reused. Game code schedules only through the UIBase wrappers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FrameTimers.h"
#include "engine/Node.h"

namespace unpark {

struct _TTime {
  std::function<void()> func;
  float tarTime = 0;
  float curTime = 0;  // -1 once a one-shot entry has fired
  bool once = false;
  bool dead = false;  // deleted while callbacks of its timer ran; erased once they are all done
  std::string name;
  int32_t timeid = 0;
};

class Timer final : public Component {
 public:
  Timer();
  ~Timer() override;
  std::string TypeName() const override { return "Timer"; }

  int32_t AddTime(std::function<void()> func, float time, bool once, const std::string& name);
  void DelTime(const std::string& name);
  void DelTime(int32_t timeid);
  void DelTimeAll();
  void DelTimeNotOnceAll();
  bool IsBeTime(const std::string& name) const;
  // The stored callback of a live entry (null if there is none), for a caller that keeps state in it.
  std::function<void()>* Callback(int32_t timeid);
  void UpdateTime(float dt);
  size_t Count() const { return mTimelist.size() - dead_; }

 private:
  FrameTimers* timers_;  // of the World the timer was made in
  // Entries stay where they are while any callback of this timer runs (a deleted one is only
  // marked), so a callback that deletes its own entry, or one the frame has still to advance, is
  // safe, and the frame walks the list by index without copying it.
  std::vector<std::unique_ptr<_TTime>> mTimelist;
  size_t dead_ = 0;
  int running_ = 0;  // callbacks of this timer on the stack
  void Delete(size_t i);
  void EraseDead();
  void EndRun() {
    if (--running_ == 0 && dead_) EraseDead();
  }
  void Advance(_TTime* e, float dt, bool& ownerGone, const NodeRef& owner);
  void Sweep(_TTime* e);
};

}  // namespace unpark

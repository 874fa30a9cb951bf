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

namespace unpark {

struct _TTime {
  std::function<void()> func;
  float tarTime = 0;
  float curTime = 0;  // -1 once a one-shot entry has fired
  bool once = false;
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
  void UpdateTime(float dt);
  size_t Count() const { return mTimelist.size(); }

 private:
  FrameTimers* timers_;  // of the World the timer was made in
  std::vector<std::shared_ptr<_TTime>> mTimelist;
  std::vector<std::shared_ptr<_TTime>> snapshot_;  // UpdateTime's, kept so a frame allocates nothing
};

}  // namespace unpark

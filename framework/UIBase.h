#pragma once
// The window manager and asset loader. For now it is the home of the frame-timer wrappers, which
// are the game's only way to schedule work; the owner defaults to the UIBase instance where noted.
#include <cstdint>
#include <functional>
#include <string>

#include "framework/MonoSingleton.h"
#include "framework/Owner.h"

namespace unpark {

class UIBase : public MonoSingleton<UIBase> {
 public:
  static constexpr const char* kTypeName = "UIBase";

  // With bRepeat false, a second timer of the same name on the same owner is refused (returns 0).
  static int32_t AddTime(std::function<void()> func, float time, Owner obj, const std::string& name = "",
                         bool bRepeat = false, bool once = false);
  static int32_t AddTimeOnce(std::function<void()> func, float time, Owner obj = nullptr,
                             const std::string& name = "");
  // Calls func with 0 at once, then the fraction of `time` elapsed each frame, and exactly 1 last.
  static int32_t AddTimePr(std::function<void(float)> func, float time, Owner obj = nullptr,
                           const std::string& name = "");
  static void DelTime(Owner obj, const std::string& name);
  static void DelTime(Owner obj, int32_t timeid);
  static void DelTimeAll(Owner obj);
};

}  // namespace unpark

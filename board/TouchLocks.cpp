#include "board/TouchLocks.h"

#include <set>

namespace unpark {

static std::set<std::string>& Held() {
  static std::set<std::string> held;
  return held;
}

void TouchLocks::Lock(const std::string& name) { Held().insert(name); }
void TouchLocks::Unlock(const std::string& name) { Held().erase(name); }
bool TouchLocks::IsLocked() { return !Held().empty(); }
bool TouchLocks::IsLocked(const std::string& name) { return Held().count(name) != 0; }
void TouchLocks::Reset() { Held().clear(); }

}  // namespace unpark

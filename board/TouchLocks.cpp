/*
 * Keeps the held names as a set in the current World, so locking a name twice still takes one
 * Unlock to release it, and unlocking a name not held changes nothing.
 */
#include "board/TouchLocks.h"

#include "engine/World.h"

#include <set>

namespace unpark {

namespace {
struct Locks {
  std::set<std::string> held;
};
std::set<std::string>& Held() { return World::Current().Get<Locks>().held; }
}  // namespace

void TouchLocks::Lock(const std::string& name) { Held().insert(name); }
void TouchLocks::Unlock(const std::string& name) { Held().erase(name); }
bool TouchLocks::IsLocked() { return !Held().empty(); }
bool TouchLocks::IsLocked(const std::string& name) { return Held().count(name) != 0; }
bool TouchLocks::OnlyLocked(const std::string& name) { return Held().size() == 1 && IsLocked(name); }

}  // namespace unpark

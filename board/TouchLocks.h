#pragma once
// Named touch locks of the board: while any is held, no pointer event reaches the lot. The window
// manager's own locks take over this role once it offers them; the names stay the same.
#include <string>

namespace unpark {

class TouchLocks {
 public:
  static void Lock(const std::string& name);
  static void Unlock(const std::string& name);
  static bool IsLocked();
  static bool IsLocked(const std::string& name);
  // `name` is held and no other lock is.
  static bool OnlyLocked(const std::string& name);
};

}  // namespace unpark

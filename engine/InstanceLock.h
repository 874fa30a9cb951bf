#pragma once
// One game per data folder: an exclusive lock on "unpark.lock" in the folder, held for the life of
// the process. The kernel lets go of it when the process dies, however it dies, so a lock left by a
// killed game is simply taken over by the next one.
#include <string>

namespace unpark {

class InstanceLock {
 public:
  // Takes the lock of `dir` (a process holds at most one; taking another lets go of the first).
  // False, with the reason in *error, when another process holds it or the file cannot be made.
  static bool Acquire(const std::string& dir, std::string* error);
  static void Release();
};

}  // namespace unpark

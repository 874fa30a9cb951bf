#include "engine/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace unpark {
namespace {
// The lock is the process's, not a World's: a second World in the same process plays the same save.
struct Held {
  int fd = -1;
  std::string dir;
};
Held& Lock() {
  static Held h;
  return h;
}
}  // namespace

bool InstanceLock::Acquire(const std::string& dir, std::string* error) {
  Held& h = Lock();
  if (h.fd >= 0 && h.dir == dir) return true;
  Release();
  const std::string path = dir + "/unpark.lock";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    // A folder that cannot hold the lock file (read-only) cannot be saved to either; the save
    // path reports that itself, so there is nothing another instance could overwrite.
    if (errno == EACCES || errno == EROFS) return true;
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    if (error) {
      *error = e == EWOULDBLOCK ? "another unpark is already running on the data folder " + dir
                                : "cannot lock " + path + ": " + std::strerror(e);
    }
    return false;
  }
  // The holder's process id, for whoever looks.
  if (::ftruncate(fd, 0) == 0) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    (void)!::write(fd, pid.data(), pid.size());
  }
  h.fd = fd;
  h.dir = dir;
  return true;
}

void InstanceLock::Release() {
  Held& h = Lock();
  if (h.fd < 0) return;
  ::close(h.fd);
  h.fd = -1;
  h.dir.clear();
}

}  // namespace unpark

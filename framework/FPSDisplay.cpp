/*
 * Formats a smoothed frame time and the machine's figures as one line; the two device values live
 * in the current World, so Text needs one.
 */
#include "framework/FPSDisplay.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/World.h"

namespace unpark {

namespace {
struct DeviceValues {
  int64_t ms = 0;
  std::string lv = "normal";
};
}  // namespace

int64_t& FPSDisplay::deviceMs() { return World::Current().Get<DeviceValues>().ms; }

std::string& FPSDisplay::deviceLv() { return World::Current().Get<DeviceValues>().lv; }

std::string FPSDisplay::Text(int processorCount, int64_t systemMemoryMb, int64_t graphicsMemoryMb) const {
  const float ms = deltaTime * 1000.0f;
  // A deltaTime of 0.02 gives 20.0 ms and 50 fps; the test keeps a zero time from dividing.
  const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  char buf[256];
  std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps) %d %lld %lld %lld %s", double(ms), double(fps), processorCount,
                static_cast<long long>(systemMemoryMb), static_cast<long long>(graphicsMemoryMb),
                static_cast<long long>(deviceMs()), deviceLv().c_str());
  return buf;
}

int FPSDisplay::ProcessorCount() { return int(std::thread::hardware_concurrency()); }

int64_t FPSDisplay::SystemMemoryMb() {
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
  // Both factors are widened before multiplying, so 2097152 pages of 4096 bytes give 8192 MB; a
  // failed query (-1) yields 0.
  return pages > 0 && page > 0 ? int64_t(pages) * int64_t(page) / 1048576 : 0;
}

}  // namespace unpark

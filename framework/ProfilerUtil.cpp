/*
 * Averages the frame rate over short windows and reduces memory readings to whole megabytes for
 * the labels. The header's Update calls CountFrame on each frame and passes a new sample to Store
 * when it returns true; Labels formats whatever was stored last.
 */
#include "framework/ProfilerUtil.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace unpark {

namespace {
constexpr int64_t kMegabyte = 1048576;

std::string TwoDecimals(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}
}  // namespace

bool ProfilerUtil::CountFrame(float realNow) {
  ++frames;
  const float elapsed = realNow - lastUpdateShowTime;
  // A window with no time in it (the first frames, a clock that stood still) divides nothing.
  if (elapsed >= updateTime && elapsed > 0) {
    // Three frames in 0.06 s give an FPS of 50 and a frame time of 0.02 s.
    FPS = float(frames) / elapsed;
    frameDeltaTime = elapsed / float(frames);
    frames = 0;
    lastUpdateShowTime = realNow;
  }
  // Memory from the first frame on, so the readout never shows zeros it did not measure.
  if (++_index < _indexCount && sampled_) return false;
  // _index starts at 1, so with the default count of 100 memory is sampled on calls 1, 99, 199 and
  // so on.
  if (_index >= _indexCount) _index = 0;
  sampled_ = true;
  return true;
}

void ProfilerUtil::Store(const MemorySample& m) {
  // Integer division drops the fraction: 1.9 MB is stored as 1 and shown as 1.00.
  heapSizeVal = m.heapSize / kMegabyte;
  usedSizeVal = m.usedSize / kMegabyte;
  allocatedMemoryVal = m.allocated / kMegabyte;
  reservedMemoryVal = m.reserved / kMegabyte;
  unusedReservedMemoryVal = m.unusedReserved / kMegabyte;
}

std::vector<std::string> ProfilerUtil::Labels() const {
  return {"FPS: " + TwoDecimals(FPS),
          "间隔: " + TwoDecimals(frameDeltaTime),
          "堆内存: " + TwoDecimals(double(heapSizeVal)),
          "使用大小: " + TwoDecimals(double(usedSizeVal)),
          "已分配内存: " + TwoDecimals(double(allocatedMemoryVal)),
          "总内存: " + TwoDecimals(double(reservedMemoryVal)),
          "未使用内存: " + TwoDecimals(double(unusedReservedMemoryVal))};
}

MemorySample ProfilerUtil::SampleProcess() {
  MemorySample m;
  struct mallinfo2 mi = mallinfo2();
  // Blocks mapped on their own are not part of arena or uordblks, so hblkhd is added to both sums.
  m.heapSize = int64_t(mi.arena + mi.hblkhd);
  m.allocated = int64_t(mi.uordblks + mi.hblkhd);
  const int64_t page = sysconf(_SC_PAGESIZE);
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    long long size = 0, resident = 0;
    if (std::fscanf(f, "%lld %lld", &size, &resident) == 2) {
      // statm counts in pages; if it cannot be read, these three fields stay 0.
      m.reserved = size * page;
      m.usedSize = resident * page;
      m.unusedReserved = m.reserved > m.usedSize ? m.reserved - m.usedSize : 0;
    }
    std::fclose(f);
  }
  return m;
}

}  // namespace unpark

#pragma once
// The developer's frame-rate and memory readout: frames per second and frame time over short
// windows of real time, and the process's memory, sampled every hundred frames. Numbers only; the
// window back end draws the labels.
#include <cstdint>
#include <string>
#include <vector>

namespace unpark {

// The process's memory in bytes.
struct MemorySample {
  int64_t heapSize = 0;        // what the allocator holds from the system
  int64_t usedSize = 0;        // resident in RAM
  int64_t allocated = 0;       // handed out by the allocator and not yet freed
  int64_t reserved = 0;        // the whole address space mapped
  int64_t unusedReserved = 0;  // mapped but not resident
};

class ProfilerUtil {
 public:
  float lastUpdateShowTime = 0;
  float updateTime = 0.05f;
  int frames = 0;
  float frameDeltaTime = 0;
  float FPS = 0;
  // Megabytes.
  int64_t heapSizeVal = 0, usedSizeVal = 0, allocatedMemoryVal = 0, reservedMemoryVal = 0, unusedReservedMemoryVal = 0;
  int _index = 1;
  int _indexCount = 100;

  void Start(float realNow) { lastUpdateShowTime = realNow; }
  // One frame at real time `realNow` (seconds); `sample` is asked for memory on the first frame and
  // then every _indexCount frames.
  template <typename Sample>
  void Update(float realNow, Sample&& sample) {
    if (CountFrame(realNow)) Store(sample());
  }
  // The seven labels, in order.
  std::vector<std::string> Labels() const;

  // This process, read from the allocator and the kernel.
  static MemorySample SampleProcess();

 private:
  // True when memory is due.
  bool CountFrame(float realNow);
  void Store(const MemorySample& m);
  bool sampled_ = false;
};

}  // namespace unpark

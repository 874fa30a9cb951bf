// The developer readouts' numbers: frame rate over real-time windows, memory in megabytes, the
// smoothed frame time and its line.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/DiagnosticsReadout.h"

namespace unpark {
namespace {

MemorySample Fake() {
  const int64_t mb = 1048576;
  return {10 * mb + 5, 20 * mb, 7 * mb + mb / 2, 300 * mb, 280 * mb};
}

TEST(ProfilerUtilTest, FrameRateComesFromWholeWindowsAndNeverDividesByZero) {
  ProfilerUtil p;
  p.Start(2.0f);
  // A first frame with no time in it, and a clock that stands still.
  for (int i = 0; i < 3; ++i) p.Update(2.0f, Fake);
  EXPECT_EQ(p.FPS, 0);
  EXPECT_EQ(p.frameDeltaTime, 0);
  for (const std::string& l : p.Labels()) EXPECT_EQ(l.find("nan"), std::string::npos) << l;
  // 60 frames a second: the first window that reaches 0.05 s gives the rate.
  float t = 2.0f;
  for (int i = 0; i < 4; ++i) p.Update(t += 1.0f / 60.0f, Fake);
  EXPECT_NEAR(p.FPS, 7 / (4 / 60.0f), 0.5f);  // the three still frames count in that window
  for (int i = 0; i < 30; ++i) p.Update(t += 1.0f / 60.0f, Fake);
  EXPECT_NEAR(p.FPS, 60, 1);
  EXPECT_NEAR(p.frameDeltaTime, 1 / 60.0f, 1e-3f);
}

TEST(ProfilerUtilTest, MemoryIsReadOnTheFirstFrameThenEveryHundredAndEachValueIsItsOwn) {
  ProfilerUtil p;
  int asked = 0;
  auto sample = [&] {
    ++asked;
    return Fake();
  };
  p.Start(0);
  p.Update(0.01f, sample);
  EXPECT_EQ(asked, 1);
  for (int i = 0; i < 250; ++i) p.Update(0.02f + float(i) * 0.01f, sample);
  EXPECT_EQ(asked, 3);
  const std::vector<std::string> want = {"堆内存: 10.00", "使用大小: 20.00", "已分配内存: 7.00", "总内存: 300.00",
                                         "未使用内存: 280.00"};
  const std::vector<std::string> got = p.Labels();
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(std::vector<std::string>(got.begin() + 2, got.end()), want);
}

TEST(ProfilerUtilTest, TheProcessSampleIsPlausible) {
  MemorySample m = ProfilerUtil::SampleProcess();
  EXPECT_GT(m.usedSize, 0);
  // A sanitizer's own allocator tells the C library's statistics nothing: both stay 0 then.
  EXPECT_LE(m.allocated, m.heapSize);
  if (m.heapSize > 0) {
    EXPECT_GT(m.allocated, 0);
  }
  EXPECT_GE(m.reserved, m.usedSize);
  EXPECT_EQ(m.unusedReserved, m.reserved - m.usedSize);
}

TEST(FPSDisplayTest, TheFrameTimeIsSmoothedAndItsLineReadsAsWritten) {
  FPSDisplay f;
  EXPECT_EQ(f.Text(8, 16000, 0).substr(0, 14), "0.0 ms (0 fps)");
  for (int i = 0; i < 200; ++i) f.Update(0.02f);
  EXPECT_NEAR(f.deltaTime, 0.02f, 1e-4f);
  f.Update(1.0f);  // one long frame moves it a tenth of the way
  EXPECT_NEAR(f.deltaTime, 0.02f + 0.098f, 1e-3f);
  FPSDisplay g;
  g.deltaTime = 0.0125f;
  FPSDisplay::deviceMs() = 3;
  FPSDisplay::deviceLv() = "low";
  EXPECT_EQ(g.Text(4, 7900, 512), "12.5 ms (80 fps) 4 7900 512 3 low");
}

TEST(DiagnosticsReadoutTest, FeedsBothReadoutsFromOneFrame) {
  DiagnosticsReadout r;
  r.Frame(5.0f, 0.0f);
  r.Frame(5.1f, 0.1f);
  EXPECT_NEAR(r.profiler.FPS, 2 / 0.1f, 0.5f);
  EXPECT_NEAR(r.fps.deltaTime, 0.01f, 1e-5f);
  EXPECT_GT(r.profiler.usedSizeVal, 0);
  EXPECT_EQ(DiagnosticsReadout::RendererLine(3, 140), "draw calls: 3  instances: 140");
}

}  // namespace
}  // namespace unpark

// Jobs spread over worker threads: results come back in index order whatever order the jobs end
// in, and a job's exception reaches the caller after every job has run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "tools/ParallelJobs.h"

namespace unpark {
namespace {

TEST(ParallelJobsTest, ResultsComeBackInIndexOrderForAnyWorkerCountAndStartOrder) {
  const size_t n = 24;
  for (int jobs : {1, 3, 8, 20}) {
    for (bool largestFirst : {false, true}) {
      SCOPED_TRACE(std::to_string(jobs) + (largestFirst ? " largest first" : ""));
      JobsScope workers;
      std::atomic<int> calls{0};
      std::vector<size_t> sizes(n);
      for (size_t i = 0; i < n; ++i) sizes[i] = i % 5;
      // Early indices take longest, so with several workers they end last.
      auto out = RunJobs<size_t>(n, jobs, [&](size_t i) {
        std::this_thread::sleep_for(std::chrono::microseconds(50 * (n - i)));
        ++calls;
        return i * i;
      }, largestFirst ? LargestFirst(sizes) : std::vector<size_t>{});
      ASSERT_EQ(out.size(), n);
      for (size_t i = 0; i < n; ++i) EXPECT_EQ(out[i], i * i);
      EXPECT_EQ(calls.load(), int(n));
    }
  }
}

TEST(ParallelJobsTest, TheFirstFailingJobByIndexIsRethrownOnceAllHaveRun) {
  JobsScope workers;
  std::atomic<int> calls{0};
  try {
    RunJobs<int>(10, 4, [&](size_t i) {
      ++calls;
      if (i == 7 || i == 3) throw std::runtime_error("job " + std::to_string(i));
      return int(i);
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "job 3");
  }
  EXPECT_EQ(calls.load(), 10);
}

TEST(ParallelJobsTest, LargestFirstKeepsIndexOrderAmongEqualSizes) {
  EXPECT_EQ(LargestFirst({2, 5, 2, 7, 5}), (std::vector<size_t>{3, 1, 4, 0, 2}));
}

}  // namespace
}  // namespace unpark

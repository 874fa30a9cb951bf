/*
 * Checks how work moves between background threads and a world's frame. A job started with
 * RunOnWorker may queue further jobs, which wait until the world that started the worker runs a
 * frame. The tests therefore wait for the workers to go idle first, then step frames, and only
 * then look at the results, which jobs write through references to the test's locals. Limits on
 * running workers, destroyed owners and throwing jobs are covered too.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "framework/Dispatcher.h"
#include "tests/testkit/TestWorld.h"

namespace unpark {
namespace {

using DispatcherTest = test::WorldTest;

// Polls up to 500 times, 5 ms apart, so a stuck worker fails the test after about 2.5 seconds
// instead of hanging it. The assertion returns from this helper only; the calling test goes on.
void WaitForIdleWorkers() {
  for (int i = 0; i < 500 && Dispatcher::RunningWorkers() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(Dispatcher::RunningWorkers(), 0);
}

TEST_F(DispatcherTest, MainThreadJobsRunInTheNextFrameInTheOrderQueued) {
  std::vector<int> got;
  std::thread::id mainId = std::this_thread::get_id();
  bool allOnMain = true;
  Dispatcher::RunOnWorker([&] {
    for (int i = 0; i < 100; ++i)
      Dispatcher::QueueOnMain(std::function<void(int)>([&](int v) {
        allOnMain = allOnMain && std::this_thread::get_id() == mainId;
        got.push_back(v);
      }), i);
  });
  // Waiting here puts the worker's jobs 0 to 99 in the queue ahead of job 100.
  WaitForIdleWorkers();
  Dispatcher::QueueOnMain([&] {
    got.push_back(100);
    Dispatcher::QueueOnMain([&] { got.push_back(-1); });  // queued during the update: next frame
  });
  EXPECT_TRUE(got.empty());
  Frames(1);
  ASSERT_EQ(got.size(), 101u);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(got[size_t(i)], i);
  EXPECT_TRUE(allOnMain);
  Frames(1);
  EXPECT_EQ(got.back(), -1);
}

TEST_F(DispatcherTest, AWorkerReportsToTheWorldThatStartedIt) {
  std::vector<std::string> got;
  World other;
  {
    // The scope ends before the worker is waited for, so the target world has to be fixed when the
    // worker starts.
    World::Scope s(other);
    Dispatcher::RunOnWorker([&] { Dispatcher::QueueOnMain([&] { got.push_back("other"); }); });
  }
  WaitForIdleWorkers();
  Frames(1);
  EXPECT_TRUE(got.empty());
  other.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(got, (std::vector<std::string>{"other"}));
}

TEST_F(DispatcherTest, AJobForADestroyedOwnerIsDropped) {
  Node* alive = Node::Create("alive");
  Node* gone = Node::Create("gone");
  std::vector<std::string> got;
  Dispatcher::QueueOnMainFor(alive, [&] { got.push_back("alive"); });
  Dispatcher::QueueOnMainFor(gone, [&] { got.push_back("gone"); });
  gone->Destroy();
  Frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"alive"}));
}

TEST_F(DispatcherTest, AtMostEightWorkersRunAndTheNextCallerWaitsForAPlace) {
  std::mutex mu;
  std::condition_variable cv;
  bool release = false;
  std::atomic<int> running{0}, peak{0}, finished{0};
  auto job = [&] {
    int now = ++running;
    // Raises peak to now without a lock. A failed exchange reloads p: with now 5 and p 3, if
    // another thread stores 6 first, p becomes 6 and the loop ends.
    for (int p = peak.load(); now > p && !peak.compare_exchange_weak(p, now);) {
    }
    {
      std::unique_lock lock(mu);
      cv.wait(lock, [&] { return release; });
    }
    --running;
    ++finished;
  };
  for (int i = 0; i < Dispatcher::kMaxWorkers; ++i) Dispatcher::RunOnWorker(job);
  EXPECT_EQ(Dispatcher::RunningWorkers(), 8);

  std::atomic<bool> ninthPlaced{false};
  std::thread caller([&] {
    Dispatcher::RunOnWorker(job);
    ninthPlaced = true;
  });
  // Gives the ninth call time to return too early; it should still be blocked afterwards.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_FALSE(ninthPlaced);
  {
    std::lock_guard lock(mu);
    release = true;
  }
  cv.notify_all();
  caller.join();
  EXPECT_TRUE(ninthPlaced);
  WaitForIdleWorkers();
  EXPECT_EQ(finished, 9);
  EXPECT_LE(peak, 8);
}

TEST_F(DispatcherTest, AFailingWorkerJobIsReportedAndFreesItsPlace) {
  LogCapture cap;
  // Two jobs more than there are places: if a throwing job kept its place, the last calls would
  // never return.
  for (int i = 0; i < Dispatcher::kMaxWorkers + 2; ++i) Dispatcher::RunOnWorker([] { throw std::runtime_error("bad file"); });
  WaitForIdleWorkers();
  Dispatcher::Shutdown();
  EXPECT_TRUE(cap.HasError("worker job failed: bad file"));
}

}  // namespace
}  // namespace unpark

#pragma once
// Work off the main thread: a job runs on one of at most 8 worker threads; results come back by
// queueing a job onto the main thread, where they run during the next frame in the order queued.
#include <functional>
#include <memory>

#include "engine/MainQueue.h"
#include "engine/Node.h"

namespace unpark {

class Dispatcher {
 public:
  static constexpr int kMaxWorkers = 8;
  // Returns once the job has a worker; waits (polling every 100 ms) while all 8 are busy.
  static void RunOnWorker(std::function<void()> job);
  // Thread-safe. The job runs on the main thread of the current World (on a worker: of the World
  // that started it) in its next frame.
  static void QueueOnMain(std::function<void()> job);
  template <typename Arg>
  static void QueueOnMain(std::function<void(Arg)> job, Arg arg) {
    QueueOnMain([job = std::move(job), arg = std::move(arg)]() mutable { job(std::move(arg)); });
  }
  // Main thread only (the reference is taken there): the job is dropped if `owner` was destroyed by
  // the time it would run.
  static void QueueOnMainFor(NodeRef owner, std::function<void()> job) {
    QueueOnMain([owner, job = std::move(job)]() {
      if (owner) job();
    });
  }
  // The main-thread queue this thread reports to: its World's, or on a worker the queue of the World
  // that started the job; null on any other thread. A thread a job starts itself takes it along.
  static std::shared_ptr<MainQueue> Home();
  static void QueueOn(const std::shared_ptr<MainQueue>& home, std::function<void()> job);
  // Runs what was queued before this call; the World does this once per frame.
  static void Update();
  static int RunningWorkers();
  // Waits for every worker to finish (at exit and in tests).
  static void Shutdown();
};

}  // namespace unpark

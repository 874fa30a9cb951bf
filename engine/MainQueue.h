#pragma once
// Jobs for the main thread of one World, queued from any thread and run in the order queued.
#include <deque>
#include <functional>
#include <mutex>

namespace unpark {

class MainQueue {
 public:
  void Push(std::function<void()> job) {
    std::lock_guard lock(mu_);
    jobs_.push_back(std::move(job));
  }
  // Runs what was queued before this call; jobs queued meanwhile wait for the next one.
  void RunPending() {
    std::deque<std::function<void()>> batch;
    {
      std::lock_guard lock(mu_);
      batch.swap(jobs_);
    }
    for (auto& j : batch) j();
  }
  void Clear() {
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(mu_);
    dropped.swap(jobs_);
  }

 private:
  std::mutex mu_;
  std::deque<std::function<void()>> jobs_;
};

}  // namespace unpark

#include "framework/Dispatcher.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <exception>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Log.h"

namespace unpark {
namespace {

struct Worker {
  std::thread thread;
  std::atomic<bool> done{false};
};

struct DispatchState {
  std::mutex mu;
  std::deque<std::function<void()>> mainQueue;
  std::list<Worker> workers;  // stable addresses for the done flags
  std::atomic<int> running{0};
};

DispatchState& S() {
  static DispatchState s;
  return s;
}

void ReapFinished() {
  for (auto it = S().workers.begin(); it != S().workers.end();) {
    if (it->done) {
      it->thread.join();
      it = S().workers.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

void Dispatcher::RunOnWorker(std::function<void()> job) {
  // The bound is checked and taken under the lock, so two callers cannot both take the last place.
  std::unique_lock lock(S().mu);
  while (S().running.load() >= kMaxWorkers) {
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    lock.lock();
  }
  ReapFinished();
  S().running++;
  Worker& w = S().workers.emplace_back();
  w.thread = std::thread([job = std::move(job), &w]() {
    // An exception leaving a thread would end the process; report it and free the place.
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error(std::string("worker job failed: ") + e.what());
    } catch (...) {
      Log::Error("worker job failed");
    }
    S().running--;
    w.done = true;
  });
}

void Dispatcher::QueueOnMain(std::function<void()> job) {
  std::lock_guard lock(S().mu);
  S().mainQueue.push_back(std::move(job));
}

void Dispatcher::Update() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(S().mu);
    batch.swap(S().mainQueue);
  }
  for (auto& j : batch) j();
}

int Dispatcher::RunningWorkers() { return S().running.load(); }

void Dispatcher::Shutdown() {
  std::list<Worker> all;
  {
    std::lock_guard lock(S().mu);
    all.swap(S().workers);
  }
  for (auto& w : all)
    if (w.thread.joinable()) w.thread.join();
  std::lock_guard lock(S().mu);
  S().mainQueue.clear();
}

}  // namespace unpark

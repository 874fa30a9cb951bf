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
#include "engine/World.h"

namespace unpark {
namespace {

struct Worker {
  std::thread thread;
  std::atomic<bool> done{false};
};

// The worker pool serves every World of the process; each job reports back to the queue of the
// World that started it.
struct DispatchState {
  std::mutex mu;
  std::list<Worker> workers;  // stable addresses for the done flags
  std::atomic<int> running{0};
};

thread_local std::shared_ptr<MainQueue> homeQueue;  // on a worker: its World's queue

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
  std::shared_ptr<MainQueue> home = Home();
  w.thread = std::thread([job = std::move(job), home = std::move(home), &w]() {
    homeQueue = home;
    // An exception leaving a thread would end the process; report it and free the place.
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error(std::string("worker job failed: ") + e.what());
    } catch (...) {
      Log::Error("worker job failed");
    }
    homeQueue.reset();
    S().running--;
    w.done = true;
  });
}

std::shared_ptr<MainQueue> Dispatcher::Home() {
  if (World* w = World::TryCurrent()) return w->mainQueueHandle();
  return homeQueue;
}

void Dispatcher::QueueOnMain(std::function<void()> job) { QueueOn(Home(), std::move(job)); }

void Dispatcher::QueueOn(const std::shared_ptr<MainQueue>& home, std::function<void()> job) {
  // Queued under the pool's lock, so a result waits while the main thread is starting a worker.
  std::lock_guard lock(S().mu);
  if (home) home->Push(std::move(job));
  else Log::Error("QueueOnMain from a thread without a World");
}

void Dispatcher::Update() { World::Current().mainQueue().RunPending(); }

int Dispatcher::RunningWorkers() { return S().running.load(); }

void Dispatcher::Shutdown() {
  std::list<Worker> all;
  {
    std::lock_guard lock(S().mu);
    all.swap(S().workers);
  }
  for (auto& w : all)
    if (w.thread.joinable()) w.thread.join();
  if (World* world = World::TryCurrent()) world->mainQueue().Clear();
}

}  // namespace unpark

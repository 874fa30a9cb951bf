#include "tools/ParallelJobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "framework/Dispatcher.h"

namespace unpark {

int DefaultJobs() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, Dispatcher::kMaxWorkers);
}

JobsScope::~JobsScope() { Dispatcher::Shutdown(); }

std::vector<size_t> LargestFirst(const std::vector<size_t>& sizes) {
  std::vector<size_t> order(sizes.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a] > sizes[b]; });
  return order;
}

namespace detail {

void RunIndexed(size_t n, int jobs, const std::function<void(size_t)>& job, const std::vector<size_t>& order) {
  const size_t workers = std::min({size_t(std::max(jobs, 1)), size_t(Dispatcher::kMaxWorkers), n});
  if (workers <= 1) {
    for (size_t i = 0; i < n; ++i) job(i);
    return;
  }
  // Workers take the next index until none is left, so a slow job holds up only its own thread.
  struct Shared {
    std::atomic<size_t> next{0};
    std::mutex mu;
    std::condition_variable cv;
    size_t finished = 0;
  };
  auto shared = std::make_shared<Shared>();
  const int before = Dispatcher::RunningWorkers();
  for (size_t w = 0; w < workers; ++w)
    Dispatcher::RunOnWorker([shared, &job, &order, n] {
      for (size_t k = shared->next++; k < n; k = shared->next++) job(order.empty() ? k : order[k]);
      std::lock_guard lock(shared->mu);
      ++shared->finished;
      shared->cv.notify_one();
    });
  std::unique_lock lock(shared->mu);
  shared->cv.wait(lock, [&] { return shared->finished == workers; });
  lock.unlock();
  // A worker counts as running until its thread ends; wait for that so the next call finds its
  // places free.
  while (Dispatcher::RunningWorkers() > before) std::this_thread::yield();
}

}  // namespace detail
}  // namespace unpark

#pragma once
// Independent jobs over a list, run on the dispatcher's worker threads, with their results handed
// back to the caller in list order, so that what is printed does not depend on the thread count.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>


namespace unpark {

// The machine's cores, at least 1 and at most the dispatcher's 8 workers.
int DefaultJobs();

// Held by a command that runs jobs: on leaving, it joins the dispatcher's finished worker threads,
// which must not outlive the process's statics.
struct JobsScope {
  JobsScope() = default;
  JobsScope(const JobsScope&) = delete;
  JobsScope& operator=(const JobsScope&) = delete;
  ~JobsScope();
};

// The indices of `sizes` from the largest size down (equal sizes in index order).
std::vector<size_t> LargestFirst(const std::vector<size_t>& sizes);

namespace detail {
// Calls job(i) once for every i in [0, n): on min(jobs, 8, n) worker threads, taken in `order`
// (all of [0, n) once; empty for index order), or in index order on this thread when that is 1.
// Returns when every call has returned and its worker is gone.
void RunIndexed(size_t n, int jobs, const std::function<void(size_t)>& job, const std::vector<size_t>& order);
}  // namespace detail

// job(i) for every i in [0, n), results in index order. The first exception a job throws (by index)
// is rethrown here once all jobs are done. Starting the longest jobs first (`order`) keeps one
// long job from running alone at the end.
template <typename R, typename F>
std::vector<R> RunJobs(size_t n, int jobs, F&& job, const std::vector<size_t>& order = {}) {
  // Each job writes only its own slot; the slots are read after every worker is done.
  std::vector<std::optional<R>> slots(n);
  std::vector<std::exception_ptr> errors(n);
  detail::RunIndexed(n, jobs, [&](size_t i) {
    try {
      slots[i].emplace(job(i));
    } catch (...) {
      errors[i] = std::current_exception();
    }
  }, order);
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
  std::vector<R> out;
  out.reserve(n);
  for (std::optional<R>& s : slots) out.push_back(std::move(*s));
  return out;
}

}  // namespace unpark

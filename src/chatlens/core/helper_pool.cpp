#include "chatlens/core/helper_pool.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if defined(__unix__)
#include <pthread.h>
#include <unistd.h>
#endif

namespace kx::chatlens {
namespace {

// The helpers' name in the system's list of the process's threads (at most
// 15 characters there).
constexpr const char* kHelperThreadName = "kestrix-helper";

// The id of this process where processes fork: a child has none of its
// parent's threads, so a pool serves the process that made it.
long this_process() {
#if defined(__unix__)
  return static_cast<long>(::getpid());
#else
  return 0;
#endif
}

void name_this_thread() {
#if defined(__linux__)
  pthread_setname_np(pthread_self(), kHelperThreadName);
#endif
}

// One call's tasks, shared by the caller and the helpers it was offered to.
// A helper that begins after every task was taken finds none left and lets
// go; only whoever takes a task reads the task function, and every taken
// task finishes before the caller returns.
class Batch {
 public:
  Batch(int count, const std::function<void(int)>& task) : count_(count), task_(task) {}

  // Takes and runs tasks until none is left.
  void take_tasks() {
    for (int t = next_++; t < count_; t = next_++) run(t);
  }

  // Waits until every task has finished; rethrows the first failure.
  void wait_all_done() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_ == count_; });
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void run(int t) {
    std::exception_ptr failure;
    try {
      task_(t);
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    if (failure && !failure_) failure_ = std::move(failure);
    if (++done_ == count_) finished_.notify_all();
  }

  const int count_;
  const std::function<void(int)>& task_;
  std::atomic<int> next_{0};
  std::mutex mutex_;
  std::condition_variable finished_;
  int done_ = 0;
  std::exception_ptr failure_;
};

class Pool {
 public:
  explicit Pool(long owner) : owner_(owner) {}

  long owner() const { return owner_; }

  // Offers `batch` to `helpers` threads, starting threads up to that many.
  void offer(const std::shared_ptr<Batch>& batch, unsigned helpers) {
    {
      std::lock_guard lock(mutex_);
      if (closed_) return;
      while (threads_.size() < helpers && start_thread()) {
      }
      const std::size_t offered = std::min<std::size_t>(helpers, threads_.size());
      waiting_.insert(waiting_.end(), offered, batch);
    }
    wake_.notify_all();
  }

  // Takes back the offers of `batch` that no helper has taken up.
  void withdraw(const std::shared_ptr<Batch>& batch) {
    std::lock_guard lock(mutex_);
    std::erase(waiting_, batch);
  }

  void close() {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      waiting_.clear();
      threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& thread : threads) thread.join();
  }

 private:
  // Whether a thread started: without one to spare, callers do the work.
  bool start_thread() {
    try {
      threads_.emplace_back([this] { serve(); });
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }

  void serve() {
    name_this_thread();
    for (;;) {
      std::shared_ptr<Batch> batch;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return closed_ || !waiting_.empty(); });
        if (closed_) return;
        batch = std::move(waiting_.front());
        waiting_.pop_front();
      }
      batch->take_tasks();
    }
  }

  const long owner_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Batch>> waiting_;
  std::vector<std::thread> threads_;
  bool closed_ = false;
};

// The pool of this process, made on first use.  A pool is never destroyed:
// a thread that still analyses while the process ends may reach it after
// it closed.  A parent's pool in a child after fork is left untouched (its
// lock may have been held by a thread the child does not have).
std::atomic<Pool*> process_pool{nullptr};

Pool& pool_of_this_process() {
  const long self = this_process();
  Pool* pool = process_pool.load();
  while (pool == nullptr || pool->owner() != self) {
    auto fresh = std::make_unique<Pool>(self);
    if (process_pool.compare_exchange_strong(pool, fresh.get())) return *fresh.release();
  }
  return *pool;
}

}  // namespace

void run_with_helpers(int count, unsigned helpers, const std::function<void(int)>& task) {
  if (count <= 0) return;
  const auto batch = std::make_shared<Batch>(count, task);
  const unsigned offered = std::min(helpers, static_cast<unsigned>(count - 1));
  Pool* pool = offered > 0 ? &pool_of_this_process() : nullptr;
  if (pool) pool->offer(batch, offered);
  batch->take_tasks();
  if (pool) pool->withdraw(batch);
  batch->wait_all_done();
}

void close_helper_pool() { pool_of_this_process().close(); }

}  // namespace kx::chatlens

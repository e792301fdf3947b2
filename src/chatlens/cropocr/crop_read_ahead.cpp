#include "chatlens/cropocr/crop_read_ahead.hpp"

#include <system_error>
#include <utility>

namespace kx::chatlens {
namespace {

// Two workers beside the analysing thread: the crop engine computes on a
// few cores of its own, so three reads at once keep a desktop's cores busy
// without crowding each other out.
constexpr unsigned kReadAheadWorkers = 2;

thread_local CropReadAhead* open_read_ahead = nullptr;

}  // namespace

CropReadAhead* CropReadAhead::current() { return open_read_ahead; }

CropReadAhead::CropReadAhead() : previous_(open_read_ahead) { open_read_ahead = this; }

CropReadAhead::~CropReadAhead() {
  if (open_read_ahead == this) open_read_ahead = previous_;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

bool CropReadAhead::holds(const std::string& key) {
  std::lock_guard lock(mutex_);
  return entries_.count(key) != 0;
}

void CropReadAhead::queue(const std::string& key, Read read) {
  {
    std::lock_guard lock(mutex_);
    if (!entries_.try_emplace(key, Entry{State::queued, std::move(read), Dyn()}).second) return;
    waiting_.push_back(key);
  }
  start_workers();
  changed_.notify_one();
}

std::optional<Dyn> CropReadAhead::take(const std::string& key) {
  std::unique_lock lock(mutex_);
  const auto at = entries_.find(key);
  if (at == entries_.end()) return std::nullopt;
  changed_.wait(lock, [&] { return at->second.state != State::running; });
  std::optional<Dyn> answer;
  if (at->second.state == State::answered) answer = std::move(at->second.answer);
  entries_.erase(at);  // a read not begun stays in `waiting_`; a worker skips it
  return answer;
}

// Workers start with the first read handed over; without a thread to spare
// the pass reads everything itself.
void CropReadAhead::start_workers() {
  std::lock_guard lock(mutex_);
  try {
    while (workers_.size() < kReadAheadWorkers) workers_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
  }
}

void CropReadAhead::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    const std::string key = std::move(waiting_.front());
    waiting_.pop_front();
    const auto at = entries_.find(key);
    if (at == entries_.end() || at->second.state != State::queued) continue;
    at->second.state = State::running;
    Read read = std::move(at->second.read);
    lock.unlock();
    std::optional<Dyn> answer;
    try {
      answer = read();
    } catch (...) {
      // The pass makes this read again and meets the failure itself.
    }
    lock.lock();
    // `take` waits while the entry runs, so it is still there.
    Entry& entry = entries_.at(key);
    entry.state = answer ? State::answered : State::failed;
    if (answer) entry.answer = std::move(*answer);
    changed_.notify_all();
  }
}

}  // namespace kx::chatlens

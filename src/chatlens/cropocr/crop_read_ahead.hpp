// Crop reads side by side.  A pass that knows every crop it is about to read
// hands them over first; worker threads run the engine on them while the
// pass reads its first crop itself, and each of the pass's reads takes the
// answer a worker made instead of running the engine again.  The engine is
// safe to call from several threads and lets go of the interpreter's lock
// while it computes, so two or three reads share the cores.
//
// Only the analysis of one screenshot reads ahead (cropocr/crop_read_plan.hpp
// says when), and only what its own reads will ask for: a read that a worker
// has not begun is left to the pass, a read that raised is made again by the
// pass, so every answer and every failure is the one the pass would have had.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/dyn.hpp"

namespace kx::chatlens {

class CropReadAhead {
 public:
  using Read = std::function<Dyn()>;

  // The read-ahead open on this thread, or nullptr.
  static CropReadAhead* current();

  // Open on this thread until destroyed.
  CropReadAhead();
  // Reads not begun are dropped; running ones are waited for.
  ~CropReadAhead();
  CropReadAhead(const CropReadAhead&) = delete;
  CropReadAhead& operator=(const CropReadAhead&) = delete;

  // Whether `key` was handed over and not yet taken.
  bool holds(const std::string& key);
  // Hands a read over under `key` (once: a key held already is kept).
  void queue(const std::string& key, Read read);
  // The answer read ahead under `key`, waiting while a worker reads it;
  // nullopt when the key was not handed over, no worker has begun it (the
  // caller reads it now) or the read raised (the caller reads it again).
  std::optional<Dyn> take(const std::string& key);

 private:
  enum class State { queued, running, answered, failed };
  struct Entry {
    State state = State::queued;
    Read read;
    Dyn answer;
  };

  void start_workers();
  void work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Entry> entries_;
  std::deque<std::string> waiting_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
  CropReadAhead* previous_;
};

}  // namespace kx::chatlens

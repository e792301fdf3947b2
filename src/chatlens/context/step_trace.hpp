// The step trace: with KESTRIX_TRACE set to a file path, the message-list
// analysis appends its item list to that file after every step, so that a
// misread screenshot can be followed pass by pass, and a slow one shows
// where its time went.  One JSON object per line:
// {"analysis": n, "step": "...", "ms": step time,
//  "crop_reads": {"count": k, "engine_ms": t, "reads": [{"crop": [w, h],
//  "input": [w, h], "ms": t, "read_ahead": false}, ...]},
//  "items": [{"name", "kind", "side", "rect", "sender"}, ...]}.
// A step's time runs from the previous line (or the trace's opening) to its
// own; its crop reads are the engine runs made on the analysing thread in
// that time (a crop read before answers from the analysis' memory and runs
// no engine): the crop's size in the screenshot, the enlarged input's size
// and the engine's time.  Unset (the default), no trace is opened, a step
// pays one null test and a crop read one thread-local read.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

inline constexpr const char* kTraceVariable = "KESTRIX_TRACE";

// One run of the crop engine: the crop's size, the engine's input size, ms.
// A read made ahead on a worker thread (cropocr/crop_read_ahead.hpp) shows
// as the time the analysing thread waited for it, without an input size.
struct TracedCropRead {
  int crop_width = 0, crop_height = 0;
  int input_width = 0, input_height = 0;
  double ms = 0.0;
  bool read_ahead = false;
};

class StepTrace {
 public:
  using Clock = std::chrono::steady_clock;

  // The trace the environment asks for, or nullptr (unset, empty, or a file
  // that cannot be opened for appending).
  static std::unique_ptr<StepTrace> from_environment();
  // The trace open on this thread: the one most recently opened here and
  // still alive, or nullptr.
  static StepTrace* current();

  explicit StepTrace(std::FILE* file);
  ~StepTrace();
  StepTrace(const StepTrace&) = delete;
  StepTrace& operator=(const StepTrace&) = delete;

  // One line: the items after `step` (a list's own steps read "list/step"),
  // the step's time and crop reads; the next step starts now.
  void write(const std::string& step, const Items& items);
  void note_crop_read(const TracedCropRead& read) { crop_reads_.push_back(read); }

 private:
  std::FILE* file_;
  long analysis_;
  StepTrace* previous_;
  Clock::time_point step_started_;
  std::vector<TracedCropRead> crop_reads_;
};

// Writes when a trace is open; nothing otherwise.
inline void trace_step(StepTrace* trace, const std::string& step, const Items& items) {
  if (trace) trace->write(step, items);
}

// Times one crop engine run for the trace open on this thread, if any: the
// read is noted when the timer ends, whether the engine answered or raised.
class CropReadTimer {
 public:
  CropReadTimer(int crop_width, int crop_height, int input_width, int input_height)
      : trace_(StepTrace::current()) {
    if (!trace_) return;
    read_ = {crop_width, crop_height, input_width, input_height, 0.0, false};
    started_ = StepTrace::Clock::now();
  }
  ~CropReadTimer() {
    if (!trace_) return;
    read_.ms = std::chrono::duration<double, std::milli>(StepTrace::Clock::now() - started_).count();
    trace_->note_crop_read(read_);
  }
  CropReadTimer(const CropReadTimer&) = delete;
  CropReadTimer& operator=(const CropReadTimer&) = delete;

 private:
  StepTrace* trace_;
  TracedCropRead read_;
  StepTrace::Clock::time_point started_;
};

}  // namespace kx::chatlens

// Crop reads noted for the step trace (context/step_trace.hpp): while a
// trace is open on a thread it opens notes there, and each run of the crop
// engine made on that thread is noted with the crop's size, the engine's
// input size and its time.  Without open notes a read pays one
// thread-local read.
#pragma once

#include <chrono>
#include <vector>

namespace kx::chatlens {

// One run of the crop engine: the crop's size, the engine's input size, ms.
// A read made ahead on a worker thread (cropocr/crop_read_ahead.hpp) is
// noted as the time the analysing thread waited for it, without an input size.
struct NotedCropRead {
  int crop_width = 0, crop_height = 0;
  int input_width = 0, input_height = 0;
  double ms = 0.0;
  bool read_ahead = false;
};
using CropReadNotes = std::vector<NotedCropRead>;
using CropReadClock = std::chrono::steady_clock;

// The notes open on this thread, or nullptr.
CropReadNotes* open_crop_read_notes();
// Opens `notes` on this thread (nullptr: none); answers the notes open before.
CropReadNotes* set_crop_read_notes(CropReadNotes* notes);

inline double crop_ms_since(CropReadClock::time_point started) {
  return std::chrono::duration<double, std::milli>(CropReadClock::now() - started).count();
}

// Times one crop engine run into the notes open on this thread, if any: the
// read is noted when the timer ends, whether the engine answered or raised.
class CropReadTimer {
 public:
  CropReadTimer(int crop_width, int crop_height, int input_width, int input_height)
      : notes_(open_crop_read_notes()) {
    if (!notes_) return;
    read_ = {crop_width, crop_height, input_width, input_height, 0.0, false};
    started_ = CropReadClock::now();
  }
  ~CropReadTimer() {
    if (!notes_) return;
    read_.ms = crop_ms_since(started_);
    notes_->push_back(read_);
  }
  CropReadTimer(const CropReadTimer&) = delete;
  CropReadTimer& operator=(const CropReadTimer&) = delete;

 private:
  CropReadNotes* notes_;
  NotedCropRead read_;
  CropReadClock::time_point started_;
};

}  // namespace kx::chatlens

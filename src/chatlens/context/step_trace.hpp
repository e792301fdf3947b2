// The step trace: with KESTRIX_TRACE set to a file path, the message-list
// analysis appends its item list to that file after every step, so that a
// misread screenshot can be followed pass by pass, and a slow one shows
// where its time went.  One JSON object per line:
// {"analysis": n, "step": "...", "ms": step time,
// (the first line of an analysis, step "look", lists no items and adds
// "look": the screenshot's measured look, {"background": [b, g, r], ...})
//  "crop_reads": {"count": k, "engine_ms": t, "reads": [{"crop": [w, h],
//  "input": [w, h], "ms": t, "read_ahead": false}, ...]},
//  "items": [{"name", "kind", "side", "rect", "sender"}, ...]}.
// A step's time runs from the previous line (or the trace's opening) to its
// own; its crop reads are the engine runs noted on the analysing thread in
// that time (core/crop_read_notes.hpp; a crop read before answers from the
// analysis' memory and runs no engine): the crop's size in the screenshot,
// the enlarged input's size and the engine's time.  Unset (the default), no
// trace is opened, a step pays one null test and a crop read one
// thread-local read.  Lines are appended whole: a line the disk will not
// take (full, or past a size limit) is cut back off, the trace stops there
// and says why on standard error.
#pragma once

#include <memory>
#include <string>

#include "chatlens/core/crop_read_notes.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/core/records.hpp"
#include "common/checked_file.hpp"

namespace kx::chatlens {

inline constexpr const char* kTraceVariable = "KESTRIX_TRACE";

class StepTrace {
 public:
  using Clock = CropReadClock;

  // The trace the environment asks for, or nullptr (unset, empty, or a file
  // that cannot be opened for appending).
  static std::unique_ptr<StepTrace> from_environment();
  explicit StepTrace(std::unique_ptr<kx::files::CheckedFile> file);
  ~StepTrace();
  StepTrace(const StepTrace&) = delete;
  StepTrace& operator=(const StepTrace&) = delete;

  // The first line of an analysis: no items, and the screenshot's measured
  // look, {..., "step": "look", ..., "look": {"background": [b, g, r], ...}}.
  void write_look(const PageLook& look);
  // One line: the items after `step` (a list's own steps read "list/step"),
  // the step's time and crop reads; the next step starts now.
  void write(const std::string& step, const Items& items);

 private:
  void write_line(const std::string& step, const Items& items, const std::string& look);

  std::unique_ptr<kx::files::CheckedFile> file_;
  long analysis_;
  Clock::time_point step_started_;
  CropReadNotes crop_reads_;  // open on the thread that opened the trace
  CropReadNotes* notes_before_;
};

// Writes when a trace is open; nothing otherwise.
inline void trace_step(StepTrace* trace, const std::string& step, const Items& items) {
  if (trace) trace->write(step, items);
}

}  // namespace kx::chatlens

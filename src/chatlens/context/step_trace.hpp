// The step trace: with KESTRIX_TRACE set to a file path, the message-list
// analysis appends its item list to that file after every step, so that a
// misread screenshot can be followed pass by pass.  One JSON object per line:
// {"analysis": n, "step": "...", "items": [{"name", "kind", "side", "rect",
// "sender"}, ...]}.  Unset (the default), no trace is opened and a step pays
// one null test.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

inline constexpr const char* kTraceVariable = "KESTRIX_TRACE";

class StepTrace {
 public:
  // The trace the environment asks for, or nullptr (unset, empty, or a file
  // that cannot be opened for appending).
  static std::unique_ptr<StepTrace> from_environment();

  explicit StepTrace(std::FILE* file);
  ~StepTrace();
  StepTrace(const StepTrace&) = delete;
  StepTrace& operator=(const StepTrace&) = delete;

  // One line: the items after `step` (a list's own steps read "list/step").
  void write(const std::string& step, const Items& items);

 private:
  std::FILE* file_;
  long analysis_;
};

// Writes when a trace is open; nothing otherwise.
inline void trace_step(StepTrace* trace, const std::string& step, const Items& items) {
  if (trace) trace->write(step, items);
}

}  // namespace kx::chatlens

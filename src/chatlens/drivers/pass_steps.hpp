// An ordered list of passes over the message items: each step hands the
// list that the step before returned to its pass, with the pass's further
// arguments bound in, and the last step's list is the result.
#pragma once

#include <functional>
#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

struct PassStep {
  const char* pass;  // the module-level name of the pass (or of a working value)
  std::function<Items(const Items&)> run;
};

class StepTrace;

// Runs every step in order; an error of a pass ends the run unchanged.  With
// a trace, the items after each step are written as "`list`/step".
Items run_pass_steps(const Items& items, const std::vector<PassStep>& steps, StepTrace* trace = nullptr,
                     const char* list = "");

}  // namespace kx::chatlens

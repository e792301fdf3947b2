#include "chatlens/drivers/pass_steps.hpp"

#include <string>

#include "chatlens/context/step_trace.hpp"

namespace kx::chatlens {

Items run_pass_steps(const Items& items, const std::vector<PassStep>& steps, StepTrace* trace, const char* list) {
  Items current = items;
  for (const PassStep& step : steps) {
    current = step.run(current);
    if (trace) trace->write(std::string(list) + "/" + step.pass, current);
  }
  return current;
}

}  // namespace kx::chatlens

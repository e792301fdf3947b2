#include "chatlens/drivers/pass_steps.hpp"

namespace kx::chatlens {

Items run_pass_steps(const Items& items, const std::vector<PassStep>& steps) {
  Items current = items;
  for (const PassStep& step : steps) current = step.run(current);
  return current;
}

}  // namespace kx::chatlens

/*
 * Gathers the arguments the clean-up steps share and runs a list of steps in order, feeding each
 * the items the one before it returned.
 */
#include "chatlens/drivers/pass_steps.hpp"

#include <string>
#include <utility>

#include "chatlens/context/analysis_context.hpp"
#include "chatlens/context/step_trace.hpp"

namespace kx::chatlens {

CleanupInputs cleanup_inputs(AnalysisContext& ctx, const Boxes& boxes, FPoint origin, double img_w,
                             OcrEnginePtr engine) {
  // The int casts cut toward zero, so an origin x of 12.7 gives 12; the doubles are kept beside
  // them.
  return {ctx,    ctx.image(),           boxes, origin, img_w, static_cast<int>(img_w),
          IPoint{static_cast<int>(origin.x), static_cast<int>(origin.y)}, std::move(engine)};
}

const std::vector<IRect>& known_file_cards(const CleanupInputs& in) {
  return in.ctx.file_cards.empty() ? in.ctx.list_file_cards : in.ctx.file_cards;
}

Items run_cleanup_steps(Items items, std::span<const CleanupStep> steps, CleanupInputs& in, const char* list) {
  StepTrace* trace = in.ctx.trace.get();
  for (const CleanupStep& step : steps) {
    items = step.run(items, in);
    // Written after each step, even one that changed nothing, as list/pass or as the bare pass
    // name when list is null.
    if (trace) trace->write(list ? std::string(list) + "/" + step.pass : std::string(step.pass), items);
  }
  return items;
}

}  // namespace kx::chatlens

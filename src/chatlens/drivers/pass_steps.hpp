// An ordered table of named steps over the message items: each step hands
// the list that the step before returned to its pass, which reads its
// further arguments from one `CleanupInputs`; the last step's list is the
// result.  The clean-up lists and the message-list pass chain are such
// tables.
#pragma once

#include <span>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

class AnalysisContext;

// What a list's passes read besides the item list: the analysis,
// its screenshot, the OCR lines, the capture origin and the screenshot
// width, the last two also truncated to integers as many passes take them.
struct CleanupInputs {
  AnalysisContext& ctx;
  const cv::Mat& image;
  const Boxes& boxes;
  FPoint origin;
  double img_w;
  int w;
  IPoint io;
  OcrEnginePtr engine;
};

CleanupInputs cleanup_inputs(AnalysisContext& ctx, const Boxes& boxes, FPoint origin, double img_w,
                             OcrEnginePtr engine = nullptr);

// The valid file cards known so far: those found before the message list's
// first stage, else those a clean-up list noted.
const std::vector<IRect>& known_file_cards(const CleanupInputs& in);

struct CleanupStep {
  const char* pass;  // the module-level name of the pass (or of a working value)
  Items (*run)(const Items&, CleanupInputs&);
};

// The step of a pass that takes the item list alone.
template <auto Pass>
Items items_only(const Items& xs, CleanupInputs&) {
  return Pass(xs);
}

// Runs every step in order; an error of a pass ends the run unchanged.  With
// the analysis's trace, the items after each step are written as
// "`list`/step", or as "step" when `list` is nullptr.
Items run_cleanup_steps(Items items, std::span<const CleanupStep> steps, CleanupInputs& in,
                        const char* list = nullptr);

}  // namespace kx::chatlens

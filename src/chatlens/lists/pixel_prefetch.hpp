// The message list's pixel detections that need nothing but the screenshot
// (the avatar tiles, the bubble colours' blocks of a short bubble's size and
// of any size, the file cards, and the variance map and texture mask the
// pictures are found in) are worked out side by side on a few threads, the
// analysing thread among them, before the mode guess and the passes ask for
// them: one detection, or one stripe of the variance map, to a thread at a
// time.  A screenshot taller than the variance map's band (a megapixel) is
// worked out in two lanes, the pictures among them: each detection holds
// masks of the screenshot's size.  The threads beside the analysing one
// are helpers of the analyser's pool (core/helper_pool.hpp), started once
// and shared by every analysis, as OpenCV's two serve one caller at a time.  Each detection works under a
// memory of its own on the screenshot, whose answers then join the
// analysis's memory, so every result is the one the pass would have worked
// out itself.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/analysis_scope.hpp"

namespace kx::chatlens {

// Works the detections out and hands their answers to `scope`, this thread's
// memory of the analysis of `screenshot`.  A detection that failed is left
// to the pass that asks for it.
void prefetch_pixel_detections(const cv::Mat& screenshot, AnalysisScope& scope);

}  // namespace kx::chatlens

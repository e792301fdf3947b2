// The main clean-up order of the message-list analysis: 68 passes over the
// raw item list, from file-message names and notices through bubble merges,
// pruning, durations, voice items, file cards, de-duplication, picture and
// media rects, sender rows and senders, to the recovered messages and a
// last column clean-up.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

class AnalysisContext;

Items postprocess_message_items(const Items& items, double img_w, const Boxes& boxes = {},
                                FPoint origin = {0.0, 0.0}, const cv::Mat& image_bgr = cv::Mat());
// The same within one analysis: the image is the context's.
Items postprocess_message_items(const Items& items, AnalysisContext& ctx, double img_w, const Boxes& boxes,
                                FPoint origin);

}  // namespace kx::chatlens

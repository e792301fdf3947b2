// Short replies that whole-image OCR dropped together with the nickname row
// above them: every uncovered short bubble is read (its OCR lines, or crop
// OCR when an engine is given, for at most as many bubbles as the view can
// show: max(10, height // 40)), checked, given a sender where one can be
// found, and added as a text message.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The pass without its final sort: appends the new items to `out` and
// answers how many it added.  Reads nothing without an image or width.
std::size_t append_orphan_short_bubble_items(Items& out, const cv::Mat& image_bgr, const std::optional<Boxes>& boxes,
                                             IPoint origin, int img_w, OcrEnginePtr ocr_engine = nullptr);

// A new list: the items, then the added ones, sorted by position when any
// were added.  A bubble's side comes from its centre (0.52 of the width);
// only left bubbles get a sender.
Items recover_orphan_short_bubbles(const Items& items, const cv::Mat& image_bgr, const std::optional<Boxes>& boxes,
                                   IPoint origin, int img_w, OcrEnginePtr ocr_engine = nullptr);

}  // namespace kx::chatlens

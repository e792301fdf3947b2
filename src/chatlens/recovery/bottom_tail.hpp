// The newest messages at the bottom of the view: short bubbles and left
// OCR lines in the lowest 14 % of the screenshot that no item carries are
// added, then the band below the last message is searched (gap recovery).
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Appends the bottom band's messages and those of the gap recovery to
// `items`; true when the pass ran (the caller then sorts the list by
// position), false when a guard stopped it (no image, under 80 rows, a
// width of 0 or less).  `rows_spare_reads` as for the gap recovery.
bool append_bottom_tail_messages(Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                 int img_w, OcrEnginePtr ocr_engine, bool rows_spare_reads = false);

Items recover_bottom_tail_messages(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                   int img_w, OcrEnginePtr ocr_engine = nullptr, bool rows_spare_reads = false);

}  // namespace kx::chatlens

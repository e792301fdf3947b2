// The band between the lowest message and the bottom of the view, on the
// received side: time rows, replies under nickname lines, lines of an
// enlarged read of the whole band and short bubbles found from pixels are
// added with their senders.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The lowest local bottom of a readable text message or of a picture,
// video or media item (text inside a picture is no message below it); 0.0
// when there is none.
double last_message_local_bottom(const Items& items, IPoint origin);

// Some message item's local top lies within [local_y1 - slack, local_y2 + slack].
bool gap_has_message_near(const Items& items, IPoint origin, double local_y1, double local_y2, double slack = 6.0);

// Appends what the band shows to `items`; true when the pass ran (the
// caller then sorts the list by position), false when a guard stopped it
// (no image, a width of 0 or less, under 80 rows, a gap under 22 px).  With
// `rows_spare_reads` the enlarged read of the whole band is left out when
// every mark in it lies in an OCR row read with a high score whose text an
// item over it holds (cropocr/row_coverage.hpp): it would find only those.
bool append_gap_below_last_message(Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                   int img_w, OcrEnginePtr ocr_engine, bool rows_spare_reads = false);

// The list with the band's messages added and, when the pass ran, sorted
// by (top, left).
Items recover_gap_below_last_message(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                     int img_w, OcrEnginePtr ocr_engine = nullptr);

}  // namespace kx::chatlens

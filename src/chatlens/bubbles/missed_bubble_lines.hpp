// Lines of a bubble that the page OCR missed whole: a short reply under a
// quote panel ("？", "A", "收"), a lone glyph on a line of its own.  Where a
// bubble that holds lines the engine read shows, on a band of its fill, the
// ink of a line that no OCR box covers, that band is read by crop OCR and
// its reading joins the boxes.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Crop reads of such lines one analysis allows.
inline constexpr int kMissedBubbleLineReadsPerAnalysis = 6;

// `boxes` with the readings of such lines added (at most `max_reads` crop
// reads).  Within an analysis whose look is measured (its body ink among
// it); otherwise, or without an image, the boxes as given.  No engine: the
// shared crop engine.
Boxes read_missed_bubble_lines(const Boxes& boxes, const cv::Mat& bgr, const OcrEnginePtr& engine, int max_reads);

}  // namespace kx::chatlens

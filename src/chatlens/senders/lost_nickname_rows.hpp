// Nickname rows the OCR engine lost whole: a light grey row of small text
// can come back from the page reading with no line at all, and the message
// under it would then take the sender above.  Where a received block (a
// bubble, a picture, a voice bubble, a file card) starts at the message
// column's edge and the pixels just above it show a nickname row's ink that
// no OCR line covers, the row is read again by crop OCR.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Crop reads of such rows one analysis allows, whichever tree it builds.
inline constexpr int kLostNicknameRowReadsPerAnalysis = 4;

// `boxes` and the rows read again (at most `max_reads` crop reads), each
// noted as a nickname row.  Within an analysis whose look is measured;
// otherwise, or without an image, the boxes as given.  No engine: the
// shared crop engine.
Boxes read_lost_nickname_rows(const Boxes& boxes, const cv::Mat& bgr, const OcrEnginePtr& engine, int max_reads);

// The nickname rows, as boxes with no text in the pixels of `bgr`, that the
// pixels show right above a received block and that no line of `boxes`
// covers: rows whose name is unknown.  Within an analysis whose look is
// measured; otherwise none.
Boxes nickname_rows_left_unread(const cv::Mat& bgr, const Boxes& boxes);

}  // namespace kx::chatlens

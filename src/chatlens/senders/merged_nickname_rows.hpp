// Nickname rows the OCR engine merged with the first line of the bubble
// under them: a long Latin nickname ("Daniel.Chen@…") close above its
// bubble can come back as one box with the message's first line.  Where a
// box starts at the message column's edge, stands taller than a line, and
// its top band of ink is a nickname row by its pixels, the box is cut under
// that band and each part read again by crop OCR.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Crop reads of such rows one analysis allows, whichever tree it builds.
inline constexpr int kMergedNicknameRowReadsPerAnalysis = 4;

// `boxes` with such boxes cut in two (at most `max_reads` crop reads, two a
// box); a box is cut only when both parts read, the nickname's noted as the
// row's.  Within an analysis whose look is measured; otherwise, or without
// an image, the boxes as given.  No engine: the shared crop engine.
Boxes split_merged_nickname_rows(const Boxes& boxes, const cv::Mat& bgr, const OcrEnginePtr& engine, int max_reads);

}  // namespace kx::chatlens

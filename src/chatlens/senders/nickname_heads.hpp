// Nickname rows whose first glyphs the OCR engine dropped: an engine can
// miss the head of a light grey nickname ("王芳" read as "芳").  Where the
// pixels show a nickname row's ink starting left of its box, the row is
// read again by crop OCR from where its ink starts.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Crop reads of such rows one analysis allows, whichever tree it builds.
inline constexpr int kNicknameHeadReadsPerAnalysis = 8;

// `boxes` with such rows read again (at most `max_reads` crop reads); a
// reading replaces a row's text only when it gives the old text back with
// more before it, and the whole name is noted as the row's.  Within an
// analysis whose look is measured; otherwise, or
// without an image, the boxes as given.  No engine: the shared crop engine.
Boxes reread_cut_nickname_heads(const Boxes& boxes, const cv::Mat& bgr, const OcrEnginePtr& engine, int max_reads);

}  // namespace kx::chatlens

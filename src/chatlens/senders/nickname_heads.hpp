// Nickname rows the OCR engine read only in part, or misread: an engine can
// miss the head of a light grey nickname ("王芳" read as "芳"), a glyph
// between its words (the "@" of "张伟（客服） @ 华远贸易有限公司", the
// company then read as a box of its own), its tail (a masked phone number
// "138****5484" read as "138***") or misread a glyph of it ("JasonXu" read
// as "lasonXu").  Where the pixels show a nickname row, the row's ink is
// read again by crop OCR as one line, from where its ink starts to where it
// ends.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Crop reads of such rows one analysis allows, whichever tree it builds.
inline constexpr int kNicknameRowRereadsPerAnalysis = 12;

// `boxes` with such rows read again (at most `max_reads` crop reads; rows
// whose ink the boxes leave uncovered first).  A row whose boxes leave ink
// uncovered takes a reading that gives its boxes' texts back, in their
// order, with no more besides than the uncovered ink holds; the ink's own
// box, widened and enlarged to a glyph size the engine reads well, is read
// when the first reading gives nothing of the kind.  A row its boxes cover
// takes a reading with as many glyphs only when two readings at two
// enlargements agree on it.  The row's boxes then become one box, noted as
// the row's.  Within an analysis whose look is measured; otherwise, or
// without an image, the boxes as given.  No engine: the shared crop engine.
Boxes reread_partly_read_nickname_rows(const Boxes& boxes, const cv::Mat& bgr, const OcrEnginePtr& engine,
                                       int max_reads);

}  // namespace kx::chatlens

// Nickname rows whose head the page OCR lost: a masked phone number read
// without its first digits ("****5489@微信"), a Latin name without its
// first letter ("omLi@…").  The row's box then starts right of the
// nickname column with the lost glyphs' ink before it; one crop reading of
// the whole row gives them back.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

// The boxes with each nickname row whose head was lost read again from the
// nickname column, at most `max_reads` crop readings in all (`reads` counts
// those spent).  A row the pixels told as a nickname row is left to the
// shared re-read of partly read rows.  A reading replaces the row only when it is a nickname row
// that ends with the old text and says more before it.  `avatars` are the
// avatar tiles: ink on them is no lost head.
Boxes flat_ocr_reread_cut_nickname_heads(const Boxes& boxes, const cv::Mat& bgr, const std::vector<IRect>& avatars,
                                         const OcrEnginePtr& engine, int max_reads, int& reads);

}  // namespace kx::chatlens

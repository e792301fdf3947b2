// Enterprise nickname rows told by their colour.  The client draws an
// enterprise member's nickname row as the nickname and, in orange-brown, an
// "@" and the company; a short company name ("王总 @ 某某科技") has no
// "有限公司" for the text tests to see.  Before an analysis asks any text
// question, the OCR lines whose "@" part is drawn in that colour are noted
// in the analysis scope; the enterprise test then accepts such a text.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The fact noted for such a line, under its key below.
inline constexpr const char* kEnterpriseRowByColour = "enterprise_row_by_colour";

// The key of a line's fact: its normalised text with one blank either side
// of the "@", however OCR spaced it or split it in two boxes ("小马 @华远",
// "小马@华远" and "小马 @ 华远" are one row).
Text enterprise_row_fact_key(TextView text);

// Is the ink of `suffix` drawn in the enterprise colour while the ink of
// `nickname` (the part of its row before it) is not?  Rects in the pixels of
// `bgr`; false without an image.
bool suffix_in_enterprise_colour(const cv::Mat& bgr, IRect nickname, IRect suffix);

// Notes every line of `boxes` (one box, or two boxes of one row the second
// of which begins with "@") that has the shape "nick @ company" and whose
// "@" part is drawn in the enterprise colour.  `boxes` are in the pixels of
// `bgr`; without an open analysis or an image nothing is noted.
void note_enterprise_rows_by_colour(const cv::Mat& bgr, const Boxes& boxes);

}  // namespace kx::chatlens

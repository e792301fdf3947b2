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

// The fact noted for the normalised text of such a line.
inline constexpr const char* kEnterpriseRowByColour = "enterprise_row_by_colour";

// Notes every line of `boxes` (one box, or two boxes of one row the second
// of which begins with "@") that has the shape "nick @ company" and whose
// "@" part is drawn in the enterprise colour.  `boxes` are in the pixels of
// `bgr`; without an open analysis or an image nothing is noted.
void note_enterprise_rows_by_colour(const cv::Mat& bgr, const Boxes& boxes);

}  // namespace kx::chatlens

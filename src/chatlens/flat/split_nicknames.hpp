// Nickname rows that OCR read as two boxes: the nickname and its "@" part
// (drawn in another colour for enterprise members) side by side on one line.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The boxes with each box that begins with "@" joined to the box just left
// of it on the same line, when the two spell a nickname line; order kept.
Boxes flat_ocr_join_split_nickname_boxes(const Boxes& boxes, const cv::Mat& bgr);

}  // namespace kx::chatlens

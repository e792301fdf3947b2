// Borrowed copy until the missing-message recovery lands: a block that is a
// chat picture thumbnail (strong texture, little OCR text).
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// False without an image.
bool rect_looks_like_chat_image(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr);

}  // namespace kx::chatlens

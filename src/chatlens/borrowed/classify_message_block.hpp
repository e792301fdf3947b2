// Placeholder until the list-analysis code lands (raises): the item a detected block becomes.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

PseudoItem classify_message_block(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr, int img_w);

}  // namespace kx::chatlens

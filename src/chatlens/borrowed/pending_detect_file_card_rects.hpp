// Placeholder for _detect_file_card_rects (sender attribution and file cards),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::detect_file_card_rects.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

std::vector<IRect> detect_file_card_rects(const cv::Mat& bgr, double img_w);

}  // namespace kx::chatlens::pending

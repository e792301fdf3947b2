// Placeholder for _filter_valid_file_cards (sender attribution and file cards),
// which is not built yet: it throws, so a pass list that reaches it fails
// loudly.  Delete this pair when the real function lands, and call that
// instead of pending::filter_valid_file_cards.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens::pending {

std::vector<IRect> filter_valid_file_cards(const std::vector<IRect>& cards, const Boxes& boxes, const cv::Mat& bgr, double img_w);

}  // namespace kx::chatlens::pending

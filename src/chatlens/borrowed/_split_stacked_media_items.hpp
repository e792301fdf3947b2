// Placeholder until the geometry clean-up lands (raises): picture items of stacked pictures split at interior nickname rows.
#pragma once

#include <optional>
#include <vector>

#include <opencv2/core.hpp>
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items split_stacked_media_items(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                int img_w, const std::optional<std::vector<IRect>>& image_like = std::nullopt);

}  // namespace kx::chatlens

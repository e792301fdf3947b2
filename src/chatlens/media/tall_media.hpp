// Too-tall picture and video blocks cut back to the real thumbnail: the
// message gap, nickname row or text bubble that the block swallowed below
// it comes off, by four clues that can each only move the bottom up.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The local y at which a tall block's textured content ends (plus a small
// margin), or nullopt when no cut is warranted.
std::optional<int> find_media_content_bottom_local(const cv::Mat& bgr, int lx1, int ly1, int lx2, int ly2);
Items trim_tall_media_bottom_gaps(const Items& items, const cv::Mat& image_bgr, FPoint origin,
                                  const Boxes& boxes = {}, double img_w = 0);

}  // namespace kx::chatlens

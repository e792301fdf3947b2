// Passes that prune items by the column model: text read inside a picture
// (on a media item, touching neither edge column), and items that sit in no
// column their kind allows.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The centre of `item_rect` lies inside `host_rect` (closed bounds).
bool item_center_inside_rect(FRect item_rect, FRect host_rect);
Items prune_mid_media_mislabels(const Items& items, FPoint origin, double img_w);
Items prune_offcolumn_message_items(const Items& items, FPoint origin, double img_w);
// The same with the screenshot: a text item inside an own bubble that
// reaches the right column keeps its column wherever its lines end (a
// reply under a quote panel stands at the bubble's left, short of its
// right edge).
Items prune_offcolumn_items_in_screenshot(const Items& items, FPoint origin, double img_w, const cv::Mat& bgr);

}  // namespace kx::chatlens

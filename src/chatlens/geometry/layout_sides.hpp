// Every item's Side from the three-column chat layout: received messages
// left, own messages right, times and notices centred.  Message items that
// are really time stamps become time rows, and only left items keep a sender.
// With the screenshot, a message or voice bubble whose span the columns
// cannot place (it reaches both or neither) takes the side its bubble shows:
// an own fill, or the edge of the view it keeps clearly nearer.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// One new item per input item, in order; nullopt (the input itself) when
// `img_w` is 0 or less.
std::optional<ItemSlots> normalize_layout_sides_slots(const Items& items, IPoint origin, int img_w,
                                                      const cv::Mat& image = cv::Mat());
Items normalize_layout_sides(const Items& items, IPoint origin, int img_w, const cv::Mat& image = cv::Mat());

}  // namespace kx::chatlens

// The wrapped lines of one chat bubble (and the name and size lines of a
// file card) merged into one item, walking the list top to bottom.
//
// Column tests work in screenshot-local x: the capture origin is taken off
// item rects before they are compared with shares of the width.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The lower line is the size (or the extension part) of the file name above.
bool looks_like_wrapped_filename(TextView prev_name, TextView cur_name);

// The two items stand in one bubble column: their spans overlap enough, or
// they are on one side with close centres.
bool same_bubble_column(const PseudoItem& prev, const PseudoItem& cur, int img_w, IPoint origin = {0, 0});

// `cur` is the next line of the bubble whose lowest line is `prev`.  With
// the screenshot, a band of its background between the two parts them
// (two bubbles of one column), whatever their texts suggest.
bool should_merge_wrapped_message(const PseudoItem& prev, const PseudoItem& cur, int img_w, IPoint origin = {0, 0},
                                  const cv::Mat& image_bgr = cv::Mat());

// Each item merged into the one above it while they are lines of one
// bubble; nullopt (the input itself) for fewer than two items.
std::optional<ItemSlots> merge_wrapped_message_items_slots(const Items& items, int img_w, IPoint origin = {0, 0},
                                                           const cv::Mat& image_bgr = cv::Mat());
Items merge_wrapped_message_items(const Items& items, int img_w, IPoint origin = {0, 0},
                                  const cv::Mat& image_bgr = cv::Mat());

}  // namespace kx::chatlens

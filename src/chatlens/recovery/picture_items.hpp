// Pictures the item list lacks: blocks that the pixel detectors report and
// no media item stands for are added as "图片" items; received text items
// over a picture become picture items; resolution labels are dropped.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// A trimmed block big enough to add as a picture: at least 48 px high and
// 40 px wide, and not the shape of a one-line text bubble.
bool is_addable_picture_rect(IRect r);

// A new received picture item for a local rect, made by `detector`.
PseudoItem recovered_picture_item(IRect local, IPoint origin, TextView detector);

// Detected blocks that pass the picture acceptance added as pictures, the
// list sorted by (top, left); nullopt (the input itself) without an image
// or without any detected block.  A block centred in one of the `file_cards`
// (local) is that card's icon, never a picture.
std::optional<ItemSlots> inject_missing_image_items_slots(const Items& items, const cv::Mat& image_bgr,
                                                          const Boxes& boxes, IPoint origin, int img_w,
                                                          const std::vector<IRect>& file_cards = {});
Items inject_missing_image_items(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                 int img_w, const std::vector<IRect>& file_cards = {});

// Is the detected local block part of a quote reply, no picture: a quote
// panel's thumbnail, or a block lying by half its area or more in the blob
// of a quote reply (its panel's thumbnail with the author line and the
// bubble's edge)?  `quotes` holds the quote replies' blobs, worked out on
// the first call that needs them (nullopt before).
bool block_is_quote_part(IRect block, const cv::Mat& image_bgr, const Boxes& boxes,
                         std::optional<std::vector<IRect>>& quotes);

// Is the local block centred in one of the file cards: the card's icon?
bool lies_on_file_card(IRect block, const std::vector<IRect>& file_cards);

// Received text items of at most 18 characters (or nickname-row texts) over
// a block that looks like a chat picture become picture items, in place;
// nullopt (the input itself) without an image.  `img_w` is not used.
std::optional<ItemSlots> promote_misclassified_image_messages_slots(const Items& items, const cv::Mat& image_bgr,
                                                                    const Boxes& boxes, IPoint origin);
Items promote_misclassified_image_messages(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes,
                                           IPoint origin, int img_w);

// Items named only by a resolution label (1728×2304) dropped.
ItemSlots prune_dimension_noise_items_slots(const Items& items);
Items prune_dimension_noise_items(const Items& items);

}  // namespace kx::chatlens

// Missing pictures of a stacked column (a contact posting photos one after
// another), recovered from the pixels late in the analysis: image-like
// blocks, tall ones cut at the nickname rows inside them, added as pictures
// where no media item covers them yet.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// nullopt (the input itself) without an image, with a width of 0 or less,
// or without any image-like block; otherwise the items in order, sorted by
// (top, left) when something was added.  A block centred in one of the
// `file_cards` (local) is that card's icon, never a picture.
std::optional<ItemSlots> recover_stacked_image_items_from_visual_slots(const Items& items, const cv::Mat& image_bgr,
                                                                       const Boxes& boxes, IPoint origin, int img_w,
                                                                       const std::vector<IRect>& file_cards = {});
Items recover_stacked_image_items_from_visual(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes,
                                              IPoint origin, int img_w, const std::vector<IRect>& file_cards = {});

}  // namespace kx::chatlens

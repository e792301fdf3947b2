// Tall picture and video items (and tall image-like blocks) that are really
// several stacked messages, cut back into their parts at the nickname rows
// that the OCR lines show inside them.  No row, no cut.
#pragma once

#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Tall enough to be a stack: height at least max(1.28 x width, 240).
bool looks_like_stacked_media_rect(double lx1, double ly1, double lx2, double ly2);

// The local pieces of one media item, or empty when it stays whole.
// `image_bgr` and `image_like` are not consulted.
std::vector<IRect> split_stacked_media_item_rects(const PseudoItem& it, const cv::Mat& image_bgr, const Boxes& boxes,
                                                  IPoint origin, int img_w,
                                                  const std::optional<std::vector<IRect>>& image_like);

// Every splittable picture, video or media item replaced by one item per
// piece; a piece below a nickname row carries that row's nickname as its
// sender.  Sorted by (top, left); nullopt (the input itself) for no items.
std::optional<ItemSlots> split_stacked_media_items_slots(const Items& items, const Boxes& boxes, IPoint origin,
                                                         int img_w);
Items split_stacked_media_items(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                int img_w, const std::optional<std::vector<IRect>>& image_like = std::nullopt);

// Tall image-like rects cut at their nickname rows, in input order (no
// sorting); without rows a rect stays whole.
std::vector<IRect> split_tall_image_like_rects(const cv::Mat& bgr, const std::vector<IRect>& rects,
                                               const Boxes& boxes = Boxes(), int img_w = 0);

}  // namespace kx::chatlens

/*
 * Turns image-like blocks of the screenshot into picture items in two stages. Candidates are first
 * gathered from the detected blocks, then each runs through a chain of rejections: already
 * covered, a file card, part of a quote, not like a picture, too small once trimmed. Blocks and
 * boxes are in local pixels while item rects include the origin, which is why the origin travels
 * through the tests. The result is a slot list, holding indexes for input items and whole items
 * for new ones.
 */
#include "chatlens/recovery/stacked_pictures.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "chatlens/attribution/media_text.hpp"
#include "chatlens/bubbles/image_like.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/geometry/stacked_split.hpp"
#include "chatlens/recovery/picture_items.hpp"
#include "chatlens/geometry/picture_tests.hpp"

namespace kx::chatlens {
namespace {

constexpr double kTallHeightPerWidth = 1.2;
constexpr int kTallMinHeight = 280;
constexpr double kCoverOverlap = 0.14;
constexpr double kCentreMargin = 6.0;

// A block is split when its height reaches the larger of 1.2 times its width and 280: at 200 px
// wide the limit is 280, at 300 px it is 360, so a 300×350 block stays whole. Exact duplicates are
// taken once, and the result runs from top to bottom.
std::vector<IRect> stacked_candidates(const cv::Mat& image, const std::vector<IRect>& blocks, const Boxes& boxes,
                                      int img_w) {
  std::vector<IRect> out;
  auto take = [&](const IRect& r) {
    if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
  };
  for (const IRect& block : blocks) {
    const int w = block.x2 - block.x1, h = block.y2 - block.y1;
    if (h >= std::max(trunc_px(w * kTallHeightPerWidth), kTallMinHeight)) {
      for (const IRect& piece : split_tall_image_like_rects(image, {block}, boxes, img_w)) take(piece);
    } else {
      take(block);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const IRect& a, const IRect& b) { return a.y1 < b.y1; });
  return out;
}

// A media item's rect, grown by the centre margin, holds the candidate's centre.
bool centre_near_media_item(const IRect& r, const Items& items, IPoint origin) {
  // The centre is moved to screen pixels to match the item rects. With origin x 50, a block from
  // 100 to 200 has its centre at 200, which an item ending at 195 still holds thanks to the 6 px
  // margin.
  const double cx = (r.x1 + r.x2) * 0.5 + origin.x, cy = (r.y1 + r.y2) * 0.5 + origin.y;
  return std::any_of(items.begin(), items.end(), [&](const PseudoItem& it) {
    return is_media_kind(it.kind) && it.rect.x1 - kCentreMargin <= cx && cx <= it.rect.x2 + kCentreMargin &&
           it.rect.y1 - kCentreMargin <= cy && cy <= it.rect.y2 + kCentreMargin;
  });
}

bool passes_picture_tests(const IRect& r, const Boxes& inner, const cv::Mat& image, int img_w) {
  return rect_passes_image_inject_heuristic(r, inner, image, img_w) || rect_looks_like_chat_image(r, inner, image);
}

}  // namespace

std::optional<ItemSlots> recover_stacked_image_items_from_visual_slots(const Items& items, const cv::Mat& image_bgr,
                                                                       const Boxes& boxes, IPoint origin, int img_w,
                                                                       const std::vector<IRect>& file_cards) {
  if (image_bgr.empty() || img_w <= 0) return std::nullopt;
  const std::vector<IRect> blocks = detect_image_like_rects(image_bgr);
  if (blocks.empty()) return std::nullopt;
  ItemSlots out;
  for (std::size_t i = 0; i < items.size(); ++i) out.emplace_back(i);
  bool added = false;
  std::optional<std::vector<IRect>> quotes;  // worked out for the first block that gets so far
  for (const IRect& candidate : stacked_candidates(image_bgr, blocks, boxes, img_w)) {
    // Rebuilt for each candidate so that pictures added earlier in this loop take part in the
    // coverage tests; with the input items alone, overlapping candidates could be added twice.
    const Items current = materialize_slots(out, items);
    if (rect_covered_by_media_items(candidate, current, origin, kCoverOverlap)) continue;
    if (centre_near_media_item(candidate, current, origin)) continue;
    if (item_overlaps_file_message(current, candidate, origin)) continue;  // a file card or its icon
    if (lies_on_file_card(candidate, file_cards)) continue;
    if (block_is_quote_part(candidate, image_bgr, boxes, quotes)) continue;
    if (!passes_picture_tests(candidate, boxes_in_rect(boxes, candidate), image_bgr, img_w)) continue;
    // The tests above judge the untrimmed block, but the trimmed rect is what gets added, so its
    // size is checked after the trim.
    const IRect r = trim_media_rect_before_text_ocr(candidate, boxes, img_w);
    if (!is_addable_picture_rect(r)) continue;
    out.emplace_back(recovered_picture_item(r, origin, U"stack_visual_recover"));
    added = true;
  }
  if (added) sort_slots_by_position(out, items);
  return out;
}

Items recover_stacked_image_items_from_visual(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes,
                                              IPoint origin, int img_w, const std::vector<IRect>& file_cards) {
  const auto slots = recover_stacked_image_items_from_visual_slots(items, image_bgr, boxes, origin, img_w, file_cards);
  return slots ? materialize_slots(*slots, items) : items;
}

}  // namespace kx::chatlens

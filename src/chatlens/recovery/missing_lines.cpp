/*
 * Finds OCR text in the left part of the view that no item accounts for and returns it as received
 * messages. The lines pass filters for text on pictures and videos, are clustered by vertical gap
 * and split into messages, and each part must then get through a chain of tests. An accepted part
 * joins a working copy of the list at once, so later parts are checked against it too. The result
 * names input items by index, so it must be materialized with the same input list.
 */
#include "chatlens/recovery/missing_lines.hpp"

#include <algorithm>
#include <vector>

#include "chatlens/attribution/media_text.hpp"
#include "chatlens/bubbles/short_bubble_items.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/geometry/merge_gap.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/cropocr/short_reply_fix.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/merge/cluster_split.hpp"
#include "chatlens/attribution/sender_labels.hpp"
#include "chatlens/senders/apply_sender.hpp"
#include "chatlens/names/content.hpp"
#include "chatlens/senders/swallowed.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/item_kinds.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/layout/centred_rows.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/pixels/bubble_rects.hpp"

namespace kx::chatlens {
namespace {

constexpr double kLeftColumnShare = 0.48;
constexpr double kGapFloor = 14.0;
constexpr double kGapCap = 22.0;
constexpr int kVerticalGrowth = 3;

// The box's centre decides, not its left edge: in a view 1000 px wide the limit is 480, so a line
// from 100 to 900 with its centre at 500 is left out.
Boxes left_column_lines(const Boxes& boxes, int img_w) {
  Boxes out;
  for (const OcrBox& b : boxes)
    if (b.cx() < kLeftColumnShare * img_w && !is_ocr_icon_noise(b.text)) out.push_back(b);
  return out;
}

std::vector<IRect> local_media_rects(const Items& items, IPoint origin) {
  std::vector<IRect> out;
  for (const PseudoItem& it : items)
    if (is_picture_or_video_kind(it.kind)) out.push_back(local_rect_of(it, origin));
  return out;
}

// The candidate's box grown by 3 px above and below, clamped to the image
// height when it is known.
FRect grown_box(FRect box, int img_h) {
  // Only the vertical edges grow, after truncation: 100.8 to 120.4 becomes 97 to 123. With an
  // unknown height neither edge is clamped, so the top may turn negative.
  const int top = trunc_px(box.y1) - kVerticalGrowth, bottom = trunc_px(box.y2) + kVerticalGrowth;
  if (img_h > 0) return {box.x1, double(std::max(0, top)), box.x2, double(std::min(img_h, bottom))};
  return {box.x1, double(top), box.x2, double(bottom)};
}

// The item for one candidate, its nickname moved into extras "sender".
PseudoItem candidate_item(const Text& text, FRect box, IPoint origin) {
  PseudoItem it = received_text_item(text, box, origin);
  // A nickname read together with the text is split off here. When the split finds none,
  // apply_sender_to_item handles the item instead; when it does, the name is rebuilt from the body
  // so that the nickname does not stay in the message text.
  const auto [body, sender] = split_loose_wechat_sender_from_name(py::strip(it.name));
  if (sender.empty()) return apply_sender_to_item(it);
  it.name = with_trailing_blank(body);
  it.extras.set("sender", Dyn(sender));
  return it;
}

// Do the lines lie in the bubble of a message item already made (one fill
// holding both: the lines of a wide own quote bubble that reach into the
// left column, read with the rest of the bubble)?
bool held_by_a_message_bubble(const Items& items, IRect lines, IPoint origin, const cv::Mat& image_bgr) {
  // Without pixels no common fill can be shown, so the answer is no and the part goes on to the
  // remaining tests.
  if (image_bgr.empty()) return false;
  return std::any_of(items.begin(), items.end(), [&](const PseudoItem& it) {
    return it.kind == U"message" && one_bubble_holds(image_bgr, local_rect_of(it, origin), lines);
  });
}

}  // namespace

PseudoItem received_text_item(const Text& text, FRect local, IPoint origin) {
  PseudoItem it;
  it.name = with_trailing_blank(text);
  it.class_name = kTextItemClass;
  it.aid = k::BUBBLE_AID;
  it.side = U"left";
  it.rect = to_abs_rect(local.x1, local.y1, local.x2, local.y2, origin_point(origin));
  it.kind = U"message";
  return it;
}

std::optional<ItemSlots> recover_missing_message_items_from_ocr_slots(const Items& items, const Boxes& boxes,
                                                                      IPoint origin, int img_w,
                                                                      const cv::Mat& image_bgr) {
  if (boxes.empty() || img_w <= 0) return std::nullopt;
  // A height of 0 stands for "unknown" and switches off the clamping in grown_box.
  const int img_h = image_bgr.empty() ? 0 : image_bgr.rows;
  const std::vector<IRect> media = local_media_rects(items, origin);
  // Reads from the inside out, starting with the left column. Lines on pictures and video frames
  // have to go before the gap is estimated and the clusters are built, or they could shift the
  // estimate and be joined to a real message's lines.
  const Boxes left = without_lines_on_video_frames(
      without_lines_in_printed_pictures(
          without_lines_on_media_texture(left_column_lines(boxes, img_w), media, image_bgr), items, origin),
      items, origin, image_bgr);
  if (left.empty()) return std::nullopt;
  // The cap keeps a loose layout from joining separate messages: an estimate of 30 becomes 22,
  // while one of 17 stays.
  const double gap = std::min(kGapCap, estimate_merge_gap(left, kGapFloor));
  // The copy only grows at its end, so indexes below items.size() remain the input items and those
  // above are the additions.
  Items seen = items;
  for (const Boxes& cluster : cluster_by_y(left, gap)) {
    for (const Boxes& part : split_cluster_for_messages(cluster)) {
      const Text text = strip_leading_ocr_garbage(join_cluster_text(part));
      const FRect box = cluster_bbox(part);
      // The tests look at the box of the lines themselves; the 3 px of growth go only into the
      // stored item, so they cannot pull neighbouring pixels into a decision.
      const IRect probe{trunc_px(box.x1), trunc_px(box.y1), trunc_px(box.x2), trunc_px(box.y2)};
      if (!looks_like_message_content(text, image_bgr, probe)) continue;
      // A line centred on the background or on its plate is a time row's or a notice's.
      if (is_centred_row_on_background(image_bgr, probe)) continue;
      // A one-glyph reply the names' repair read right ("区" for "对") is no missing line.
      if (ocr_cluster_covered_by_items(part, text, seen, origin) ||
          ocr_cluster_covered_by_items(part, normalize_short_reply_ocr(text), seen, origin))
        continue;
      if (held_by_a_message_bubble(seen, probe, origin, image_bgr)) continue;
      // The sender rows are looked up in the input list, since received_text_item gives the
      // additions the kind "message". The rect is made absolute here, unlike the local probe used
      // by the pixel tests.
      if (is_piece_of_any_sender_row(items, to_abs_rect(box.x1, box.y1, box.x2, box.y2, origin_point(origin)), text))
        continue;
      if (!media.empty() && should_skip_ocr_inside_shown_media(part, text, media, img_w, image_bgr)) continue;
      seen.push_back(candidate_item(text, grown_box(box, img_h), origin));
    }
  }
  // Nothing is ever removed from the copy, so an equal size means that no part was accepted.
  if (seen.size() == items.size()) return std::nullopt;
  ItemSlots out;
  for (std::size_t i = 0; i < items.size(); ++i) out.emplace_back(i);
  // Additions are stored as items, not as indexes, because an index could only refer to the input
  // list and the working copy ends with this call.
  for (std::size_t i = items.size(); i < seen.size(); ++i) out.emplace_back(seen[i]);
  sort_slots_by_position(out, items);
  return out;
}

Items recover_missing_message_items_from_ocr(const Items& items, const Boxes& boxes, IPoint origin, int img_w,
                                             const cv::Mat& image_bgr) {
  const auto slots = recover_missing_message_items_from_ocr_slots(items, boxes, origin, img_w, image_bgr);
  return slots ? materialize_slots(*slots, items) : items;
}

}  // namespace kx::chatlens

/*
 * Corrects the picture items of a list in three separate passes: one adds pictures found in the
 * pixels, one turns received messages that look like pictures into picture items, and one drops
 * items whose whole text is a resolution. The passes answer with slots that refer to the input
 * list, and the plain variants materialize them. For an empty image the two pixel passes return
 * nullopt, which stands for the unchanged input. Both share the test for quote panels, whose list
 * of blobs is worked out at most once per pass and handed along.
 */
#include "chatlens/recovery/picture_items.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "chatlens/attribution/media_text.hpp"
#include "chatlens/bubbles/image_like.hpp"
#include "chatlens/bubbles/message_blobs.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/bubbles/short_bubble_items.hpp"
#include "chatlens/filecards/card_zone.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/pixels/flat_fill.hpp"
#include "chatlens/pixels/view_edges.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/items/line_geometry.hpp"
#include "chatlens/geometry/picture_tests.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/quotes/bar_tests.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinAddedHeight = 48;
constexpr int kMinAddedWidth = 40;
constexpr int kMinPromotedHeight = 52;
constexpr std::size_t kMaxPromotedText = 18;
constexpr double kInQuoteBlobShare = 0.5;
constexpr TextView kPictureName = U"图片";
constexpr TextView kPictureClass = U"Vodizu::ChatBubbleReferItemView";

// Only identical rects are dropped here; two that differ by a pixel both stay, and the coverage
// test of the inject pass deals with them. The image-like rects come first, and the later stable
// sort keeps that order among equal tops.
std::vector<IRect> distinct_candidates(const cv::Mat& image) {
  std::vector<IRect> out;
  auto take = [&](const std::vector<IRect>& rects) {
    for (const IRect& r : rects)
      if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
  };
  take(detect_image_like_rects(image));
  take(detect_message_blobs(image));
  return out;
}

// Rect, a filled aid and a detector already noted survive. The text read from the message is
// replaced by the picture name, so whatever needs that text has to run before this.
PseudoItem promoted_picture(const PseudoItem& it) {
  PseudoItem out = it;
  out.name = kPictureName;
  out.class_name = kPictureClass;
  if (out.aid.empty()) out.aid = k::BUBBLE_AID;
  out.side = U"left";
  out.kind = U"image";
  if (!out.extras.get_flag("detector")) out.extras.set("detector", Dyn(Text(U"promote_from_message")));
  return out;
}

// A message whose lines start right of its quote panel's bar (an engine's
// boxes do) has a rect that leaves the bar out: its bubble's blob holds the
// quote.
bool should_promote(const PseudoItem& it, const cv::Mat& image, const Boxes& boxes, IPoint origin,
                    std::optional<std::vector<IRect>>& quotes) {
  if (it.kind != U"message" || it.side != U"left") return false;
  const IRect local = local_rect_of(it, origin);
  // A height of 51 px stays a message, 52 px goes on to the pixel tests.
  if (rect_height0(local) < kMinPromotedHeight) return false;
  const Boxes inside = boxes_in_rect(boxes, local);
  // The image test stands first so that the quote test, which may have to search the whole view
  // for blobs, runs only for messages that look like a picture.
  if (!rect_looks_like_chat_image(local, inside, image) || block_is_quote_part(local, image, boxes, quotes))
    return false;
  const Text name = stripped_name(it);
  if (is_file_message_name(name)) return false;  // a file card's icon is no picture of it
  // A picture yields little text, so a name of more than 18 characters keeps the item a message
  // unless it reads as a sender label.
  return name.size() <= kMaxPromotedText || looks_like_sender_label(name);
}

// The message blobs that hold a quote reply or its panel.  A picture
// finder's block cut from a quote bubble (its thumbnail with the author line
// and the bubble's edge) lies in its bubble's blob by half its area or more
// (kInQuoteBlobShare), and only the blob shows the whole quote panel.
std::vector<IRect> quote_blobs(const cv::Mat& image, const Boxes& boxes) {
  std::vector<IRect> out;
  for (const IRect& blob : detect_message_blobs(image))
    if (rect_holds_quote_part(image, blob, boxes_in_rect(boxes, blob))) out.push_back(blob);
  return out;
}

// Blanks are removed first, so "1920 × 1080" matches as well as "1920x1080". The whole name must
// match: "64x64" has too few digits, and a sentence that mentions a resolution stays.
bool is_resolution_label(const PseudoItem& it) {
  static const py::Regex kBlankRuns(U"\\s+");
  static const py::Regex kResolution(U"\\d{3,5}[×xX]\\d{3,5}");
  return kResolution.fullmatch(kBlankRuns.sub(U"", py::strip(it.name))).has_value();
}

}  // namespace

// Both limits are inclusive: 40 by 48 is large enough, 200 by 47 is too low and 39 by 100 too
// narrow. A block of sufficient size still fails when it has the shape of a text line's bubble.
bool is_addable_picture_rect(IRect r) {
  const int w = r.x2 - r.x1, h = r.y2 - r.y1;
  return h >= kMinAddedHeight && w >= kMinAddedWidth && !is_text_line_bubble_shape(w, h);
}

PseudoItem recovered_picture_item(IRect local, IPoint origin, TextView detector) {
  PseudoItem it;
  it.name = kPictureName;
  it.class_name = kPictureClass;
  it.aid = k::BUBBLE_AID;
  it.side = U"left";
  it.rect = to_abs_rect(local.x1, local.y1, local.x2, local.y2, origin_point(origin));
  it.kind = U"image";
  it.extras.set("detector", Dyn(Text(detector)));
  return it;
}

// `quotes` is a cache filled on first need. It belongs to one image and one set of boxes, so a
// caller must start with an empty optional for each view. A list found to be empty still counts as
// worked out and is not searched for again.
bool block_is_quote_part(IRect block, const cv::Mat& image_bgr, const Boxes& boxes,
                         std::optional<std::vector<IRect>>& quotes) {
  if (rect_holds_quote_part(image_bgr, block, boxes_in_rect(boxes, block))) return true;  // a quote panel's thumbnail
  if (!quotes) quotes = quote_blobs(image_bgr, boxes);
  return lies_on_any(block, *quotes, kInQuoteBlobShare);
}

bool lies_on_file_card(IRect block, const std::vector<IRect>& file_cards) {
  return rect_in_file_card_zone(to_frect(block), file_cards, false);
}

std::optional<ItemSlots> inject_missing_image_items_slots(const Items& items, const cv::Mat& image_bgr,
                                                          const Boxes& boxes, IPoint origin, int img_w,
                                                          const std::vector<IRect>& file_cards) {
  if (image_bgr.empty()) return std::nullopt;
  std::vector<IRect> candidates = distinct_candidates(image_bgr);
  if (candidates.empty()) return std::nullopt;
  // Candidates are taken from top to bottom, which decides which of two overlapping ones is added
  // first and can then cover the other.
  std::stable_sort(candidates.begin(), candidates.end(), [](const IRect& a, const IRect& b) { return a.y1 < b.y1; });
  ItemSlots out;
  for (std::size_t i = 0; i < items.size(); ++i) out.emplace_back(i);
  std::optional<std::vector<IRect>> quotes;  // worked out for the first block that gets so far
  for (const IRect& candidate : candidates) {
    // The list is rebuilt for each candidate so that pictures added in earlier rounds count as
    // cover. With the input list alone, two finders' rects of one picture could both be added.
    const Items so_far = materialize_slots(out, items);
    if (rect_covered_by_media_items(candidate, so_far, origin)) continue;
    if (item_overlaps_file_message(so_far, candidate, origin)) continue;  // a file card or its icon
    if (lies_on_file_card(candidate, file_cards)) continue;
    const Boxes inside = boxes_in_rect(boxes, candidate);
    if (ocr_rows_sit_on_flat_fill(image_bgr, candidate, inside) || shows_bubble_fill(image_bgr, candidate, inside))
      continue;  // a bubble's lines, not a picture
    if (block_is_quote_part(candidate, image_bgr, boxes, quotes)) continue;
    // A strip of a picture cut by the view's edge skips the general picture heuristic here and may
    // also fall below the minimum size further down.
    const bool cut_strip = is_cut_picture_strip(candidate, inside, image_bgr);
    if (!cut_strip && !rect_passes_image_inject_heuristic(candidate, inside, image_bgr, img_w)) continue;
    const IRect r = trim_media_rect_before_text_ocr(candidate, boxes, img_w);
    // Size is judged after the trimming, as the cut before text can leave too little. A strip left
    // 30 px high fails the 48 px minimum and is kept only if it was found to be a cut strip and
    // its trimmed rect still counts as cut by the view's edge.
    if (!is_addable_picture_rect(r) && !(cut_strip && is_picture_cut_by_view_edge(image_bgr, r))) continue;
    out.emplace_back(recovered_picture_item(r, origin, U"image_inject"));
  }
  // The sort runs even when no picture was added, so the result can differ from the input in order
  // alone.
  sort_slots_by_position(out, items);
  return out;
}

Items inject_missing_image_items(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                 int img_w, const std::vector<IRect>& file_cards) {
  const auto slots = inject_missing_image_items_slots(items, image_bgr, boxes, origin, img_w, file_cards);
  return slots ? materialize_slots(*slots, items) : items;
}

std::optional<ItemSlots> promote_misclassified_image_messages_slots(const Items& items, const cv::Mat& image_bgr,
                                                                    const Boxes& boxes, IPoint origin) {
  if (image_bgr.empty()) return std::nullopt;
  ItemSlots out;
  std::optional<std::vector<IRect>> quotes;  // worked out for the first message that gets so far
  // Each input item gives exactly one slot in the same place. Promotion leaves the rect alone, so
  // no sort is needed.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (should_promote(items[i], image_bgr, boxes, origin, quotes))
      out.emplace_back(promoted_picture(items[i]));
    else
      out.emplace_back(i);
  }
  return out;
}

Items promote_misclassified_image_messages(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes,
                                           IPoint origin, int) {
  const auto slots = promote_misclassified_image_messages_slots(items, image_bgr, boxes, origin);
  return slots ? materialize_slots(*slots, items) : items;
}

// Needs no image, so unlike the other two passes it has a result for every input.
ItemSlots prune_dimension_noise_items_slots(const Items& items) {
  return kept_item_slots(items, [](const PseudoItem& it) { return !is_resolution_label(it); });
}

Items prune_dimension_noise_items(const Items& items) {
  return materialize_slots(prune_dimension_noise_items_slots(items), items);
}

}  // namespace kx::chatlens

/*
 * Decides whether two neighbouring items are lines of one bubble and folds the list accordingly.
 * The fold compares each item with the last output slot, which may already be a merged item, so a
 * bubble grows line by line. The decision goes from exclusions (kind, vertical distance,
 * background, sender labels) to text tests, and a yes there still needs both items in one column.
 * Only neighbours are compared, so the input must run from top to bottom.
 */
#include "chatlens/geometry/wrapped_lines.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/items/item_rules.hpp"
#include "chatlens/geometry/pair_merge.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/names/wrapped_text.hpp"
#include "chatlens/pixels/bubble_gaps.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMidShare = 0.48;
constexpr double kSideSlackShare = 0.06;
constexpr double kColumnOverlapShare = 0.22;
constexpr double kMinCentreDistance = 48.0;
constexpr double kCentreDistanceShare = 0.75;
constexpr int kMaxRiseAbove = 4;   // px the lower item may start above the upper one
constexpr int kMaxLineGap = 28;    // px between the upper bottom and the lower top
constexpr std::size_t kLongFileStem = 8;

bool is_unmergeable_kind(TextView kind) {
  return kind == U"time" || kind == U"system" || kind == U"image" || kind == U"video";
}

// The lower item gets more leeway than the upper. At a width of 1000, mid is 480 and slack 60, so
// a lower centre from 420 counts as right and one under 540 as left; between them both columns
// accept it.
bool on_right_column(const PseudoItem& prev, const PseudoItem& cur, double pcx, double ccx, double mid, double slack) {
  return (prev.side == U"right" || pcx >= mid) &&
         (cur.side == U"right" || cur.side == U"center" || ccx >= mid - slack);
}

bool on_left_column(const PseudoItem& prev, const PseudoItem& cur, double pcx, double ccx, double mid, double slack) {
  return (prev.side == U"left" || pcx < mid) && (cur.side == U"left" || cur.side == U"center" || ccx < mid + slack);
}

bool is_file_size_below_file_name(const Text& upper, const Text& lower) {
  return is_file_size_token(lower) && looks_like_filename(upper);
}

bool centre_line_of_a_file_card(const PseudoItem& prev, const PseudoItem& cur, const Text& upper, const Text& lower) {
  return cur.side == U"center" && (prev.side == U"left" || prev.side == U"right") &&
         (looks_like_filename(upper) || looks_like_filename(lower) || is_file_size_token(lower));
}

IRect local_rect(const PseudoItem& it, IPoint origin) {
  return {it.rect.x1 - origin.x, it.rect.y1 - origin.y, it.rect.x2 - origin.x, it.rect.y2 - origin.y};
}

// Does the screenshot's background part the two items (two bubbles)?
bool parted_by_background(const PseudoItem& prev, const PseudoItem& cur, IPoint origin, const cv::Mat& image_bgr) {
  // Without an image this is false and the texts decide. The rects are made local because the
  // image's own coordinates start at the capture origin.
  return !image_bgr.empty() && background_band_parts(image_bgr, local_rect(prev, origin), local_rect(cur, origin));
}

}  // namespace

bool looks_like_wrapped_filename(TextView prev_name, TextView cur_name) {
  static const py::Regex kFileStemChars(U"^[\\w\\-.\\u4e00-\\u9fff]+$");
  const Text prev = py::strip(prev_name), cur = py::strip(cur_name);
  if (prev.empty() || cur.empty()) return false;
  // An extension means the upper name is complete, so only a size may follow: a second file name
  // below "report.pdf" is refused here, before the test on the lower line can accept it.
  if (k::FILE_EXT_RE.found_in(prev)) return is_file_size_token(cur);
  if (k::FILE_EXT_RE.found_in(cur)) return true;
  // With no extension on either line, a size is accepted below eight or more characters or below
  // one unbroken token: "mydoc" passes, "my doc" does not.
  return is_file_size_token(cur) && (prev.size() >= kLongFileStem || kFileStemChars.matches(prev));
}

bool same_bubble_column(const PseudoItem& prev, const PseudoItem& cur, int img_w, IPoint origin) {
  const double px1 = prev.rect.x1 - origin.x, px2 = prev.rect.x2 - origin.x;
  const double cx1 = cur.rect.x1 - origin.x, cx2 = cur.rect.x2 - origin.x;
  const double pcx = (px1 + px2) * 0.5, ccx = (cx1 + cx2) * 0.5;
  const double mid = img_w * kMidShare, slack = kSideSlackShare * img_w;
  const double overlap = std::min(px2, cx2) - std::max(px1, cx1);
  // The floor of 1 keeps the division valid for a rect without width. Spans 100-300 and 250-350
  // overlap by 50 of 100, a share of 0.5; disjoint spans give a negative share and go on to the
  // side test.
  const double min_w = std::max(1.0, std::min(cx2 - cx1, px2 - px1));
  if (overlap / min_w >= kColumnOverlapShare) return true;
  const bool same_side = on_right_column(prev, cur, pcx, ccx, mid, slack) || on_left_column(prev, cur, pcx, ccx, mid, slack);
  // Two items 40 px wide may have centres less than 48 px apart, two of 200 px less than 150.
  return same_side && std::abs(pcx - ccx) < std::max(kMinCentreDistance, kCentreDistanceShare * min_w);
}

bool should_merge_wrapped_message(const PseudoItem& prev, const PseudoItem& cur, int img_w, IPoint origin,
                                  const cv::Mat& image_bgr) {
  if (is_unmergeable_kind(prev.kind) || is_unmergeable_kind(cur.kind)) return false;
  // Bounds the overlap upwards, because the gap test below lets any negative gap through. Both use
  // differences, in which the origin cancels out.
  if (cur.rect.y1 < prev.rect.y1 - kMaxRiseAbove) return false;
  if (cur.rect.y1 - prev.rect.y2 > kMaxLineGap) return false;
  if (parted_by_background(prev, cur, origin, image_bgr)) return false;
  const Text upper = stripped_name(prev), lower = stripped_name(cur);
  // Checked before the text rules, so that none of them can join a nickname to the message under
  // it.
  if (looks_like_sender_label(upper) || looks_like_sender_label(lower)) return false;
  if (looks_like_wrapped_filename(upper, lower) || is_file_size_below_file_name(upper, lower) ||
      centre_line_of_a_file_card(prev, cur, upper, lower))
    return same_bubble_column(prev, cur, img_w, origin);
  if (!looks_like_wrapped_line_continuation(upper, lower)) return false;
  return same_bubble_column(prev, cur, img_w, origin);
}

std::optional<ItemSlots> merge_wrapped_message_items_slots(const Items& items, int img_w, IPoint origin,
                                                           const cv::Mat& image_bgr) {
  if (items.size() < 2) return std::nullopt;
  ItemSlots out{ItemSlot(std::size_t{0})};
  for (std::size_t i = 1; i < items.size(); ++i) {
    // Fetched anew on each pass, since it may refer into the slot that the merge overwrites.
    const PseudoItem& last = slot_item(out.back(), items);
    if (should_merge_wrapped_message(last, items[i], img_w, origin, image_bgr))
      out.back() = merge_message_pair_with_pixels(last, items[i], image_bgr, FPoint{double(origin.x), double(origin.y)});
    else
      out.emplace_back(i);
  }
  return out;
}

Items merge_wrapped_message_items(const Items& items, int img_w, IPoint origin, const cv::Mat& image_bgr) {
  const auto slots = merge_wrapped_message_items_slots(items, img_w, origin, image_bgr);
  return slots ? materialize_slots(*slots, items) : items;
}

}  // namespace kx::chatlens

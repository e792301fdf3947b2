/*
 * Works in two passes over the short bubbles found from pixels. The first drops those that already
 * have an item or belong to a file card, makes items from OCR text already in hand, and collects
 * the rest as candidates. The second orders the candidates, reads their crops until the budget is
 * spent, and appends an item for each reading that passes the filters. Both passes write to the
 * same item list, so an item added in the first pass can count as present for the bubbles checked
 * after it.
 */
#include "chatlens/cropocr/short_reply_crop.hpp"

#include <algorithm>

#include "chatlens/geometry/picture_tests.hpp"
#include "chatlens/filecards/card_zone.hpp"
#include "chatlens/cropocr/short_reply_crop.hpp"
#include "chatlens/bubbles/fill_short_bubbles.hpp"
#include "chatlens/bubbles/final_sweep.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/bubbles/short_bubble_items.hpp"
#include "chatlens/bubbles/short_bubbles.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/filecards/card_zone.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/setup/tuning.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::chatlens {
namespace {

constexpr double kBottomBandShare = 0.88;  // bubbles whose top lies this low form the bottom band
constexpr std::size_t kBottomBandReads = 6;

double area_of(const IRect& r) { return double(r.x2 - r.x1) * double(r.y2 - r.y1); }

// The bottom band first (top to bottom, at most six), then the others from
// the smallest up.
std::vector<IRect> reading_order(const std::vector<IRect>& candidates, int img_h) {
  // In a view 1000 px high the band takes bubbles whose top is at 880 or lower.
  const int band_top = static_cast<int>(img_h * kBottomBandShare);
  std::vector<IRect> bottom, rest;
  for (const IRect& r : candidates) (r.y1 >= band_top ? bottom : rest).push_back(r);
  std::stable_sort(bottom.begin(), bottom.end(), [](const IRect& a, const IRect& b) { return a.y1 < b.y1; });
  std::stable_sort(rest.begin(), rest.end(), [](const IRect& a, const IRect& b) {
    const double aa = area_of(a), ab = area_of(b);
    return aa != ab ? aa < ab : a.y1 < b.y1;
  });
  // Bubbles past the sixth are dropped from the list, not handed on to the rest, so this sweep
  // does not read them.
  if (bottom.size() > kBottomBandReads) bottom.resize(kBottomBandReads);
  bottom.insert(bottom.end(), rest.begin(), rest.end());
  return bottom;
}

bool is_nickname_reading(const Text& text) {
  return k::EXTERNAL_WECHAT_SENDER_RE.matches(text) || looks_like_sender_label(text);
}

// A one-to-three-digit reading of a bubble inside a file card's zone.
bool is_file_card_digit(const Text& text, IRect rect, const std::vector<IRect>& cards) {
  return !cards.empty() && k::BADGE_NUM_RE.matches(py::strip(text)) && rect_in_file_card_zone(to_frect(rect), cards);
}

}  // namespace

Items& ensure_short_bubble_items(Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin, int img_w,
                                 OcrEnginePtr ocr_engine, const std::optional<std::vector<IRect>>& file_cards) {
  if (image_bgr.empty()) return items;
  const int budget = short_bubble_crop_budget(image_bgr, k::SHORT_BUBBLE_MAX_CROP_OCR);
  const std::vector<IRect> cards = file_cards.value_or(std::vector<IRect>{});
  std::vector<IRect> candidates;
  for (const IRect& rect : short_text_bubble_rects_off_nickname_rows(image_bgr, boxes)) {
    if (bubble_has_message_item(items, rect, origin)) continue;
    if (!cards.empty() && rect_in_file_card_zone(to_frect(rect), cards)) continue;
    if (item_overlaps_file_message(items, rect, origin)) continue;
    // A bubble with OCR text leaves the crop path whether or not an item comes of it, so it uses
    // none of the budget.
    if (rect_has_meaningful_ocr(boxes, rect)) {
      materialize_short_bubble_from_core_ocr(items, rect, boxes, origin, img_w, image_bgr);
      continue;
    }
    candidates.push_back(rect);
  }
  int crops = 0;
  for (const IRect& rect : reading_order(candidates, image_bgr.rows)) {
    if (crops >= budget) break;
    const IRect trimmed = trim_short_bubble_rect_before_below_ocr(rect, boxes, img_w);
    const Text raw = ocr_crop_text(image_bgr, trimmed, std::nullopt, ocr_engine);
    // Counted before the reading is judged: an empty or rejected crop uses up budget too.
    ++crops;
    const Text text = bubble_crop_reading(raw, trimmed);
    if (text.empty() || reads_as_time(text) || is_nickname_reading(text)) continue;
    if (is_file_card_digit(text, rect, cards)) continue;
    // The item takes the trimmed rect, the same area that was read, not the detected one.
    append_short_bubble_item(items, trimmed, text, origin, img_w, image_bgr, boxes);
  }
  return items;
}

}  // namespace kx::chatlens

#include "chatlens/bubbles/block_classifier.hpp"

#include <algorithm>
#include <tuple>

#include "chatlens/core/crop_bounds.hpp"
#include "chatlens/geometry/picture_tests.hpp"
#include "chatlens/filecards/card_zone.hpp"
#include "chatlens/bubbles/fill_short_bubbles.hpp"
#include "chatlens/bubbles/short_bubble_items.hpp"
#include "chatlens/bubbles/short_bubbles.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/filecards/card_zone.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/items/item_kinds.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::chatlens {
namespace {

constexpr int kRowsPerCrop = 80;            // the budget grows by one crop per 80 px of height
constexpr double kCoveredIou = 0.3;         // overlap with a settled bubble or a readable item
constexpr double kStandsForBubbleIou = 0.55;
constexpr std::size_t kStrayBadgeMaxLength = 4;
constexpr double kPartOfMediaShare = 0.5;  // of a picture's area: a bubble this small inside it is part of it
constexpr double kEmptyReadRetryScale = 4.5;  // a bubble read empty is read once more this much larger

FRect as_frect(IRect r) { return {double(r.x1), double(r.y1), double(r.x2), double(r.y2)}; }

struct Bubble {
  IRect rect;
  bool has_ocr = false;
};

// Bubbles without OCR text first, smallest first, then top to bottom.
std::vector<Bubble> reading_order(const std::vector<IRect>& rects, const Boxes& boxes) {
  std::vector<Bubble> bubbles;
  for (const IRect& r : rects) bubbles.push_back({r, rect_has_meaningful_ocr(boxes, as_frect(r))});
  auto key = [](const Bubble& b) {
    return std::make_tuple(b.has_ocr, double(b.rect.x2 - b.rect.x1) * (b.rect.y2 - b.rect.y1), b.rect.y1);
  };
  std::stable_sort(bubbles.begin(), bubbles.end(), [&](const Bubble& a, const Bubble& b) { return key(a) < key(b); });
  return bubbles;
}

bool near_covered_rect(IRect rect, const std::vector<IRect>& covered) {
  return std::any_of(covered.begin(), covered.end(), [&](const IRect& c) { return bubble_iou(rect, c) >= kCoveredIou; });
}

// A readable item other than a time, notice, picture or video overlaps it.
bool readable_item_overlaps(const Items& items, IRect rect, IPoint origin) {
  return std::any_of(items.begin(), items.end(), [&](const PseudoItem& it) {
    if (it.kind == U"time" || it.kind == U"system" || it.kind == U"image" || it.kind == U"video") return false;
    return bubble_iou(rect, local_rect_of(it, origin)) >= kCoveredIou && !is_placeholder_name(it.name);
  });
}

// Is the bubble a small part of a picture or video item, wholly inside it
// (a light panel of a picture: an app's card, a chart's plot)?  An item
// no larger than the bubble is its placeholder, which the reading names.
bool small_part_of_media_item(const Items& items, IRect rect, IPoint origin) {
  return std::any_of(items.begin(), items.end(), [&](const PseudoItem& it) {
    if (it.kind != U"image" && it.kind != U"video") return false;
    const IRect media = local_rect_of(it, origin);
    return rect_contains(to_frect(media), to_frect(rect)) && bbox_area(rect) < kPartOfMediaShare * bbox_area(media);
  });
}

// The enlargement of the second reading of a bubble: kEmptyReadRetryScale,
// held to the re-read's bound on the engine's input (the part of `rect`
// inside the screenshot is what is read).
double empty_read_retry_scale(const cv::Mat& image_bgr, IRect rect) {
  const int width = std::min(image_bgr.cols, rect.x2) - std::max(0, rect.x1);
  const int height = std::min(image_bgr.rows, rect.y2) - std::max(0, rect.y1);
  return bounded_enlargement(kEmptyReadRetryScale, width, height, kRereadInputBound);
}

// The bubble's crop reading; one the engine finds nothing in (a lone thin
// glyph such as "1", whose crop also holds a strip of the bubble's edge) is
// read once more, enlarged further, unless the view's top or bottom edge cuts
// the bubble: what a larger read finds in cut glyphs is a guess.
Text read_bubble_crop(const cv::Mat& image_bgr, IRect rect, const OcrEnginePtr& ocr_engine) {
  Text text = ocr_crop_text(image_bgr, rect, std::nullopt, ocr_engine);
  if (!py::strip(text).empty() || rect.y1 <= 0 || rect.y2 >= image_bgr.rows) return text;
  return ocr_crop_text(image_bgr, rect, empty_read_retry_scale(image_bgr, rect), ocr_engine);
}

// A crop reading that is a time or a nickname made only of digits.
bool is_rejected_reading(const Text& text) { return reads_as_time(text) || k::EXTERNAL_WECHAT_SENDER_RE.matches(text); }

// A short numeric name that differs from the reading: a stray badge reading.
bool is_stray_badge_name(const Text& name, const Text& text) {
  return name != text && name.size() <= kStrayBadgeMaxLength && k::BADGE_NUM_RE.matches(name);
}

void rewrite_as_text_message(PseudoItem& it, const Text& text, IRect screen) {
  it.name = message_name(text);
  it.kind = U"message";
  it.class_name = Text(kTextItemClass);
  it.rect = screen;
}

// An existing item stands for the bubble: a placeholder or stray badge item
// is rewritten with the reading; a close enough readable one is kept.
bool settle_with_existing_item(Items& items, IRect rect, const Text& text, IRect screen, IPoint origin) {
  for (PseudoItem& it : items) {
    const double iou = bubble_iou(rect, local_rect_of(it, origin));
    if (iou < kCoveredIou) continue;
    const Text name = py::strip(it.name);
    if (is_placeholder_name(name) || is_stray_badge_name(name, text)) {
      rewrite_as_text_message(it, text, screen);
      return true;
    }
    if (iou >= kStandsForBubbleIou) return true;
  }
  return false;
}

}  // namespace

int short_bubble_crop_budget(const cv::Mat& image_bgr, int least) {
  return std::max(least, image_bgr.rows / kRowsPerCrop);
}

Text read_short_bubble_reply(const cv::Mat& image_bgr, IRect rect, const OcrEnginePtr& ocr_engine) {
  Text text = read_bubble_crop(image_bgr, rect, ocr_engine);
  return is_rejected_reading(text) ? Text() : text;
}

void fill_short_text_bubbles(Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin, int img_w,
                             std::vector<IRect>& covered_rects, const std::set<int>& /*used_box_ids*/,
                             const MarkUsed& mark_used, OcrEnginePtr ocr_engine, int max_crop_ocr,
                             const std::optional<std::vector<IRect>>& file_cards) {
  if (image_bgr.empty()) return;
  const int budget = short_bubble_crop_budget(image_bgr, max_crop_ocr);
  int crops = 0;
  const std::vector<IRect> cards = file_cards.value_or(std::vector<IRect>{});
  for (const Bubble& bubble : reading_order(short_text_bubble_rects_off_nickname_rows(image_bgr, boxes), boxes)) {
    if (crops >= budget) return;
    const IRect rect = bubble.rect;
    if (!cards.empty() && rect_in_file_card_zone(to_frect(rect), cards)) continue;
    if (item_overlaps_file_message(items, rect, origin)) continue;
    if (small_part_of_media_item(items, rect, origin)) continue;
    if (bubble.has_ocr) {
      if (materialize_short_bubble_from_core_ocr(items, rect, boxes, origin, img_w, image_bgr)) {
        covered_rects.push_back(rect);
        mark_used(ocr_inside_bubble_core_indices(boxes, as_frect(rect)));
      }
      continue;
    }
    if (near_covered_rect(rect, covered_rects) || readable_item_overlaps(items, rect, origin)) continue;
    const Text text = read_short_bubble_reply(image_bgr, rect, ocr_engine);
    ++crops;
    if (text.empty()) continue;
    const IRect screen = screen_rect_of(rect, origin);
    const BoxIndices sub = boxes_in_rect_indices(boxes, as_frect(rect));
    if (!settle_with_existing_item(items, rect, text, screen, origin)) {
      PseudoItem item = classify_message_block(rect, pick_boxes(boxes, sub), image_bgr, img_w);
      rewrite_as_text_message(item, text, screen);
      items.push_back(std::move(item));
    }
    covered_rects.push_back(rect);
    mark_used(sub);
  }
}

}  // namespace kx::chatlens

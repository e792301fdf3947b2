/*
 * Adds messages that stand in the lowest part of a screenshot and that the item list lacks.
 * Detected bubble rectangles go first, then OCR lines of the left column, and last the gap search
 * below the last message. A candidate from the first two is dropped when it lies in a media item,
 * does not read as content, or matches a message already there. Boxes and rectangles are local to
 * the image while item rectangles are absolute, so the origin has to go along with each
 * comparison.
 */
#include "chatlens/recovery/bottom_tail.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/bubbles/short_bubble_items.hpp"
#include "chatlens/bubbles/short_bubbles.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/names/content.hpp"
#include "chatlens/recovery/gap_band.hpp"
#include "chatlens/recovery/gap_rows.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinImageRows = 80;
constexpr double kZoneTopShare = 0.86;
constexpr double kLeftColumnShare = 0.48;
constexpr double kSameMessageReach = 40.0;
constexpr double kBubbleOverlap = 0.1;
constexpr double kLineOverlap = 0.08;
constexpr double kLineCoverSlack = 22.0;
constexpr int kLinePad = 4;

// Holds the list, image and boxes by reference, so it must not outlive the call that made it. Both
// passes append to the shared list as they go, and each later candidate is tested against what was
// added before it.
class BottomTail {
 public:
  BottomTail(Items& items, const cv::Mat& image, const Boxes& boxes, IPoint origin, int img_w, OcrEnginePtr engine)
      : items_(items), image_(image), boxes_(boxes), origin_(origin), img_w_(img_w), engine_(std::move(engine)),
        zone_top_(trunc_px(image.rows * kZoneTopShare)) {}

  void bubble_pass() {
    for (const IRect& rect : detect_short_text_bubble_rects(image_)) {
      if (rect.y1 < zone_top_) continue;
      // The geometric tests come before the text, because reading a bubble may cost an OCR run.
      if (bubble_has_message_item(items_, rect, origin_, kBubbleOverlap)) continue;
      const double cx = (rect.x1 + rect.x2) / 2.0, cy = (rect.y1 + rect.y2) / 2.0;
      if (point_inside_media_item(items_, cx, cy, origin_)) continue;
      const Text text = bubble_text(rect);
      if (text.empty() || !looks_like_message_content(text, image_, rect)) continue;
      if (tail_has_message(text, cy + origin_.y)) continue;
      append_short_bubble_item(items_, rect, text, origin_, img_w_, image_, boxes_);
    }
  }

  void line_pass() {
    for (const OcrBox& line : boxes_) {
      // At a width of 1000 a line centred at x 470 is taken and one centred at 500 is not. A line
      // that begins above the zone is left out even if it reaches into it.
      if (line.y1 < zone_top_ || line.cx() >= kLeftColumnShare * img_w_) continue;
      if (point_inside_media_item(items_, line.cx(), line.cy(), origin_)) continue;
      const Text text = py::strip(line.text);
      // The padding is held inside the image: a line starting at x 2.7 would begin at -2 and is
      // set to 0.
      const IRect rect{std::max(0, trunc_px(line.x1) - kLinePad), std::max(0, trunc_px(line.y1) - kLinePad),
                       std::min(img_w_, trunc_px(line.x2) + kLinePad), std::min(image_.rows, trunc_px(line.y2) + kLinePad)};
      if (!looks_like_message_content(text, image_, rect)) continue;
      if (tail_has_message(text, line.cy() + origin_.y)) continue;
      if (ocr_cluster_covered_by_items({line}, text, items_, origin_, kLineCoverSlack)) continue;
      if (bubble_has_message_item(items_, rect, origin_, kLineOverlap)) continue;
      append_short_bubble_item(items_, rect, text, origin_, img_w_, image_, boxes_);
    }
  }

 private:
  bool tail_has_message(const Text& text, double cy_abs) const {
    // Empty text counts as present, which makes the caller skip it.
    if (text.empty()) return true;
    // The same words further apart are a second message: with one centred at 900, a candidate at
    // 930 is a repeat and one at 950 is new.
    return std::any_of(items_.begin(), items_.end(), [&](const PseudoItem& it) {
      return it.kind == U"message" && stripped_name(it) == text &&
             std::abs((it.rect.y1 + it.rect.y2) / 2.0 - cy_abs) <= kSameMessageReach;
    });
  }

  Text bubble_text(const IRect& rect) const {
    const Text core = bubble_core_text(boxes_, to_frect(rect));
    // Without an engine the empty text is returned, and the bubble is then passed over.
    if (!core.empty() || !engine_) return core;
    return py::strip(ocr_crop_text(image_, rect, std::nullopt, engine_));
  }

  Items& items_;
  const cv::Mat& image_;
  const Boxes& boxes_;
  IPoint origin_;
  int img_w_;
  OcrEnginePtr engine_;
  int zone_top_;
};

}  // namespace

bool append_bottom_tail_messages(Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                 int img_w, OcrEnginePtr ocr_engine, bool rows_spare_reads) {
  if (image_bgr.empty() || image_bgr.rows < kMinImageRows || img_w <= 0) return false;
  BottomTail tail(items, image_bgr, boxes, origin, img_w, ocr_engine);
  tail.bubble_pass();
  if (!boxes.empty()) tail.line_pass();
  // Runs last so that the gap is measured on the list as both passes left it. Its result is
  // ignored: the passes may have appended items even where the gap is too small to search.
  append_gap_below_last_message(items, image_bgr, boxes, origin, img_w, std::move(ocr_engine), rows_spare_reads);
  return true;
}

Items recover_bottom_tail_messages(const Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin,
                                   int img_w, OcrEnginePtr ocr_engine, bool rows_spare_reads) {
  // The engine is moved out of the captured parameter, so this callback is good for one call only.
  return appended_in_position_order(items, [&](Items& all) {
    return append_bottom_tail_messages(all, image_bgr, boxes, origin, img_w, std::move(ocr_engine), rows_spare_reads);
  });
}

}  // namespace kx::chatlens

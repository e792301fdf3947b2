#include "chatlens/bubbles/orphan_bubbles.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/cropocr/short_reply_crop.hpp"
#include "chatlens/senders/sender_lookup.hpp"
#include "chatlens/senders/sender_lookup.hpp"
#include "chatlens/geometry/picture_tests.hpp"
#include "chatlens/names/wrapped_text.hpp"
#include "chatlens/names/content.hpp"
#include "chatlens/senders/sender_lookup.hpp"
#include "chatlens/cropocr/short_reply_crop.hpp"
#include "chatlens/items/item_slots.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/bubbles/short_bubble_items.hpp"
#include "chatlens/bubbles/short_bubbles.hpp"
#include "chatlens/layout/system_notice.hpp"
#include "chatlens/names/wrapped_text.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/setup/tuning.hpp"
#include "chatlens/setup/words.hpp"
#include "chatlens/items/item_kinds.hpp"

namespace kx::chatlens {
namespace {

constexpr double kOrphanCoverIou = 0.1;
constexpr double kGuardReachAbove = 40.0;  // px: long messages this far above the bubble, or anywhere below
constexpr double kDuplicateDy = 36.0;
// A one-line bubble and the gap to the next take at least this many rows, so
// a view shows at most its height // 40 short bubbles: no more are read by
// crop OCR (a noisy picture can hold hundreds of bubble-like patches).
constexpr int kRowsPerBubbleRead = 40;
inline constexpr TextView kOrphanDetector = U"orphan_short_bubble";

double centre_y(const PseudoItem& it) { return (it.rect.y1 + it.rect.y2) * 0.5; }

// Exactly one Latin letter or one CJK ideograph.
bool is_single_glyph(const Text& text) {
  if (text.size() != 1) return false;
  const char32_t c = text[0];
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x4E00 && c <= 0x9FFF);
}

// A one-glyph reading next to a long or address-like received message is
// more likely a piece of that message than a reply of its own.
bool near_long_received_message(const Items& out, double cy) {
  return std::any_of(out.begin(), out.end(), [&](const PseudoItem& it) {
    if (it.kind != U"message" || it.side != U"left" || cy - centre_y(it) > kGuardReachAbove) return false;
    const Text name = py::strip(it.name);
    return looks_like_incomplete_address(name) || looks_like_address_or_long_body(name);
  });
}

bool repeats_nearby_message(const Items& out, const Text& text, double cy) {
  return std::any_of(out.begin(), out.end(), [&](const PseudoItem& it) {
    return it.kind == U"message" && py::strip(it.name) == text && std::abs(centre_y(it) - cy) < kDuplicateDy;
  });
}

int bubble_read_budget(const cv::Mat& image_bgr) {
  return std::max(k::SHORT_BUBBLE_MAX_CROP_OCR, image_bgr.rows / kRowsPerBubbleRead);
}

// The bubble's reading: its core's OCR text, else (with an engine and while
// `reads_left` lasts) crop OCR, cut back to the short reply at its start
// when the bubble is a short one.
Text read_bubble(const cv::Mat& image_bgr, const Boxes& boxes, IRect crop, const OcrEnginePtr& engine,
                 int& reads_left) {
  Text text;
  if (!boxes.empty()) text = bubble_core_text(boxes, FRect{double(crop.x1), double(crop.y1), double(crop.x2), double(crop.y2)});
  if (text.empty() && engine && reads_left > 0) {
    --reads_left;
    text = py::strip(ocr_crop_text(image_bgr, crop, std::nullopt, engine));
  }
  return bubble_crop_reading(text, crop);
}

Text find_sender(const Items& out, const cv::Mat& image_bgr, const Boxes& boxes, IRect crop, IPoint origin, int img_w,
                 const OcrEnginePtr& engine) {
  Text sender = find_wechat_sender_above_rect(boxes, crop, img_w);
  if (sender.empty() && engine) sender = ocr_wechat_sender_above_rect(image_bgr, crop, engine, img_w);
  if (sender.empty()) sender = infer_wechat_sender_from_nearby_system(out, screen_rect_of(crop, origin));
  return sender;
}

}  // namespace

std::size_t append_orphan_short_bubble_items(Items& out, const cv::Mat& image_bgr, const std::optional<Boxes>& boxes_in,
                                             IPoint origin, int img_w, OcrEnginePtr ocr_engine) {
  if (image_bgr.empty() || img_w <= 0) return 0;
  const Boxes& boxes = boxes_or_empty(boxes_in);
  std::size_t added = 0;
  int reads_left = bubble_read_budget(image_bgr);
  for (const IRect& rect : short_text_bubble_rects_off_nickname_rows(image_bgr, boxes)) {
    if (bubble_has_message_item(out, rect, origin, kOrphanCoverIou)) continue;
    if (item_overlaps_file_message(out, rect, origin)) continue;
    const IRect crop = trim_short_bubble_rect_before_below_ocr(rect, boxes, img_w);
    const Text text = read_bubble(image_bgr, boxes, crop, ocr_engine, reads_left);
    if (text.empty() || !looks_like_message_content(text, image_bgr, crop)) continue;
    if (is_system_text(text) || is_time_text(text)) continue;
    const double cy = (crop.y1 + crop.y2) * 0.5 + origin.y;
    if (is_single_glyph(text) && near_long_received_message(out, cy)) continue;
    if (repeats_nearby_message(out, text, cy)) continue;
    PseudoItem item;
    item.name = message_name(text);
    item.class_name = Text(kTextItemClass);
    item.aid = Text(k::BUBBLE_AID);
    item.side = short_bubble_side(crop, img_w);
    item.rect = screen_rect_of(crop, origin);
    item.kind = U"message";
    // Own (right-side) replies have no sender to find.
    if (item.side == U"left") {
      const Text sender = find_sender(out, image_bgr, boxes, crop, origin, img_w, ocr_engine);
      if (!sender.empty()) item.extras.set("sender", sender);
    }
    item.extras.set("detector", Text(kOrphanDetector));
    out.push_back(std::move(item));
    ++added;
  }
  return added;
}

Items recover_orphan_short_bubbles(const Items& items, const cv::Mat& image_bgr, const std::optional<Boxes>& boxes,
                                   IPoint origin, int img_w, OcrEnginePtr ocr_engine) {
  Items out = items;
  if (append_orphan_short_bubble_items(out, image_bgr, boxes, origin, img_w, std::move(ocr_engine)) > 0)
    sort_items_by_position(out);
  return out;
}

}  // namespace kx::chatlens

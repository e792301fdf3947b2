#include "chatlens/bubbles/short_bubble_items.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/core/page_look.hpp"
#include "chatlens/intake/region_boxes.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/names/text_predicates.hpp"
#include "chatlens/pixels/bubble_rects.hpp"
#include "chatlens/pixels/voice_wave.hpp"
#include "chatlens/senders/apply_sender.hpp"
#include "chatlens/bubbles/block_classifier.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/patterns.hpp"
#include "chatlens/items/item_kinds.hpp"
#include "chatlens/quotes/bar_tests.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr double kRightSideShare = 0.52;
constexpr double kThinLineMaxHeight = 18.0;
constexpr double kThinLineBubbleFactor = 2.0;  // the bubble at least twice the line's height
constexpr double kThinLineMinOffset = 40.0, kThinLineOffsetShare = 0.12;
constexpr int kThinLineSlack = 2;
constexpr double kVoiceHoldSlackAt100 = 8;  // px at 100 %: the bubble's tail and edge beyond a voice item's rect

bool never_covers(const PseudoItem& it) {
  return it.kind == U"time" || it.kind == U"system" || it.kind == U"image" || it.kind == U"video" ||
         it.kind == U"sender";
}

// A message line much lower than the bubble, lying inside it and centred in x.
bool is_thin_line_inside(IRect line, IRect bubble) {
  const double line_h = std::max(1, line.y2 - line.y1);
  const double bubble_h = std::max(1, bubble.y2 - bubble.y1);
  if (line_h > kThinLineMaxHeight || bubble_h < kThinLineBubbleFactor * line_h) return false;
  const double offset = std::abs((bubble.x1 + bubble.x2) * 0.5 - (line.x1 + line.x2) * 0.5);
  if (offset > std::max(kThinLineMinOffset, kThinLineOffsetShare * (bubble.x2 - bubble.x1))) return false;
  return line.y1 >= bubble.y1 - kThinLineSlack && line.y2 <= bubble.y2 + kThinLineSlack;
}

// A voice item holds its bubble (with the transcript bubble below it, the
// item is much taller than the bubble, and their overlap small).
bool voice_item_holds(const PseudoItem& it, IRect r, IRect bubble) {
  const int slack = static_cast<int>(std::lround(page_look().px(kVoiceHoldSlackAt100)));
  return it.kind == U"voice" && rect_holds(r, bubble, slack);
}

// Does a message item made of the bubble's own OCR line, its centre inside
// the bubble, already read `text`?  Then it stands for the bubble.
bool line_item_reads_bubble(const Items& items, IRect rect, const Text& text, IPoint origin) {
  return std::any_of(items.begin(), items.end(), [&](const PseudoItem& it) {
    if (it.kind != U"message" || py::strip(it.name) != text) return false;
    const IRect r = local_rect_of(it, origin);
    const double cx = (r.x1 + r.x2) * 0.5, cy = (r.y1 + r.y2) * 0.5;
    return rect.x1 <= cx && cx <= rect.x2 && rect.y1 <= cy && cy <= rect.y2;
  });
}

// Is the bubble a voice bubble whose duration line a message item already
// reads among more lines (the duration and the transcript under it,
// clustered into one item before the voice passes join them)?  That item
// stands for the bubble: the line's centre lies inside it and its text
// holds the line and more.
bool voice_line_read_by_item(const Items& items, IRect rect, const Boxes& boxes, IPoint origin,
                             const cv::Mat& image_bgr) {
  if (image_bgr.empty()) return false;
  for (const OcrBox& b : ocr_inside_bubble_core(boxes, rect)) {
    const IRect line = box_pixels(b);
    if (duration_among_glyphs(py::strip(b.text)).empty() || !voice_bubble_with_wave(image_bgr, line)) continue;
    const Text read = remove_ws(b.text);
    const bool held = std::any_of(items.begin(), items.end(), [&](const PseudoItem& it) {
      if (it.kind != U"message") return false;
      const IRect r = local_rect_of(it, origin);
      const bool inside = r.x1 <= b.cx() && b.cx() <= r.x2 && r.y1 <= b.cy() && b.cy() <= r.y2;
      const Text name = remove_ws(it.name);
      return inside && !read.empty() && name.size() > read.size() && py::contains(name, read);
    });
    if (held) return true;
  }
  return false;
}

// The line items of a quote reply's bubble ("张伟:" above a thumbnail, the
// reply under it) that its bubble item, appended last, now reads whole:
// message items centred inside the bubble whose text is part of the bubble's.
void drop_line_items_read_into_bubble(Items& items, IRect rect, const Text& text, IPoint origin) {
  const Text bubble_text = remove_ws(text);
  const auto bubble_item = std::prev(items.end());
  const auto read_into_bubble = [&](const PseudoItem& it) {
    if (it.kind != U"message") return false;
    const Text line = remove_ws(it.name);
    if (line.empty() || !py::contains(bubble_text, line)) return false;
    const IRect r = local_rect_of(it, origin);
    const double cx = (r.x1 + r.x2) * 0.5, cy = (r.y1 + r.y2) * 0.5;
    return rect.x1 <= cx && cx <= rect.x2 && rect.y1 <= cy && cy <= rect.y2;
  };
  items.erase(std::remove_if(items.begin(), bubble_item, read_into_bubble), bubble_item);
}

}  // namespace

double bubble_iou(IRect a, IRect b) { return rect_iou_t(to_frect(a), to_frect(b)); }

Text message_name(Text text) {
  if (text.empty() || text.back() != U' ') text.push_back(U' ');
  return text;
}

Text short_bubble_side(IRect rect, int img_w) {
  return (rect.x1 + rect.x2) * 0.5 >= kRightSideShare * img_w ? Text(U"right") : Text(U"left");
}

IRect screen_rect_of(IRect local, IPoint origin) {
  return {local.x1 + origin.x, local.y1 + origin.y, local.x2 + origin.x, local.y2 + origin.y};
}

bool bubble_has_message_item(const Items& items, IRect rect, IPoint origin, double min_iou) {
  for (const PseudoItem& it : items) {
    if (never_covers(it)) continue;
    const IRect r = local_rect_of(it, origin);
    if (bubble_iou(rect, r) >= min_iou) {
      if (!is_placeholder_name(it.name)) return true;
      continue;
    }
    if (is_thin_line_inside(r, rect) && !is_placeholder_name(it.name)) return true;
    if (voice_item_holds(it, r, rect)) return true;
  }
  return false;
}

void append_short_bubble_item(Items& items, IRect rect, const Text& text, IPoint origin, int img_w,
                              const cv::Mat& image_bgr, const Boxes& boxes) {
  const IRect screen = screen_rect_of(rect, origin);
  const Text side = short_bubble_side(rect, img_w);
  PseudoItem item = classify_message_block(rect, boxes_in_rect(boxes, rect), image_bgr, img_w);
  item.name = message_name(text);
  item.kind = U"message";
  item.class_name = Text(kTextItemClass);
  item.side = side;
  item.rect = screen;
  if (side == U"left") item = apply_sender_to_item(item);
  items.push_back(std::move(item));
}

bool materialize_short_bubble_from_core_ocr(Items& items, IRect rect, const Boxes& boxes, IPoint origin, int img_w,
                                            const cv::Mat& image_bgr) {
  if (bubble_has_message_item(items, rect, origin)) return false;
  const Text text = bubble_core_text(boxes, FRect{double(rect.x1), double(rect.y1), double(rect.x2), double(rect.y2)});
  if (text.empty() || reads_as_time(text)) return false;
  if (looks_like_sender_label(text) || k::EXTERNAL_WECHAT_SENDER_RE.matches(text)) return false;
  if (line_item_reads_bubble(items, rect, text, origin)) return false;
  if (voice_line_read_by_item(items, rect, boxes, origin, image_bgr)) return false;
  append_short_bubble_item(items, rect, text, origin, img_w, image_bgr, boxes);
  if (rect_holds_quote_reply(image_bgr, rect, boxes_in_rect(boxes, rect)))
    drop_line_items_read_into_bubble(items, rect, text, origin);
  return true;
}

}  // namespace kx::chatlens

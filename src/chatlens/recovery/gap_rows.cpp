/*
 * Turns single OCR boxes of the view into received messages or time rows and appends them to the
 * caller's item list. Boxes and image use local pixels while item rects are absolute, so positions
 * are shifted by the origin before they are compared. Each builder refuses unsuitable boxes first,
 * then looks for the same row in the list, and appends last. Because the list searched is the list
 * written to, a row added for one box also blocks a later second reading of it. The object keeps
 * references to list, image and boxes, which must outlive it.
 */
#include "chatlens/recovery/gap_rows.hpp"

#include <algorithm>
#include <cmath>

#include "chatlens/bubbles/short_bubble_items.hpp"
#include "chatlens/items/item_rules.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/names/content.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMessagePad = 5;
constexpr double kTimePad = 3.0;
constexpr double kSameMessageReach = 36.0;  // px between centres of one message read twice
constexpr double kSameTimeReach = 28.0;
constexpr double kGapOverlap = 0.06;
// A read box this close to the view's top or bottom edge holds glyphs the
// edge cuts: the engine's box of a whole line keeps clear of it.
constexpr double kEdgeCutSlack = 2.0;
// A box on a nickname row shares this much of its height with the row.
constexpr double kOnRowShare = 0.5;

Text without_blanks(const Text& text) { return py::replace(text, U" ", U""); }

// The share is taken of the box's height, not the row's: a box 20 px high needs 10 px in common,
// while any horizontal overlap is enough. The floor of 1.0 keeps the threshold at 0.5 px or more,
// so a box without height never matches.
bool overlaps_rows_of(const OcrBox& b, const IRect& row) {
  const double ix = std::min(b.x2, double(row.x2)) - std::max(b.x1, double(row.x1));
  const double iy = std::min(b.y2, double(row.y2)) - std::max(b.y1, double(row.y1));
  return ix > 0 && iy >= kOnRowShare * std::max(1.0, b.y2 - b.y1);
}

}  // namespace

bool point_inside_media_item(const Items& items, double local_x, double local_y, IPoint origin) {
  const double x = local_x + origin.x, y = local_y + origin.y;
  return std::any_of(items.begin(), items.end(), [&](const PseudoItem& it) {
    return is_media_kind(it.kind) && it.rect.x1 <= x && x <= it.rect.x2 && it.rect.y1 <= y && y <= it.rect.y2;
  });
}

PseudoItem attach_sender(PseudoItem it, TextView sender) {
  const Text s = py::strip(sender);
  if (s.empty() || it.side != U"left") return it;
  it.extras.set("sender", Dyn(s));
  return it;
}

// An empty image gives a height of 0, and cut_by_view_edge then refuses every box whose bottom is
// at -2 or lower in the view, so add_message appends nothing for ordinary boxes.
GapRows::GapRows(Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin, int img_w)
    : items_(items), image_(image_bgr), boxes_(boxes), origin_(origin), img_w_(img_w), img_h_(image_bgr.rows) {}

bool GapRows::inside_media(const OcrBox& b) const {
  return point_inside_media_item(items_, b.cx(), b.cy(), origin_);
}

// Equal text alone proves nothing, as the same short reply may be sent twice, so the centres must
// be close too. An item from 100 to 130 has its centre at 115: a reading centred at 151 is still
// the same message, one at 152 is a new one. `text` must come in stripped, since the item's name
// is.
bool GapRows::has_message_near(const Text& text, double cy_abs) const {
  return std::any_of(items_.begin(), items_.end(), [&](const PseudoItem& it) {
    return it.kind == U"message" && stripped_name(it) == text &&
           std::abs((it.rect.y1 + it.rect.y2) * 0.5 - cy_abs) <= kSameMessageReach;
  });
}

// Spaces are dropped on both sides, so "12: 30" and "12:30" count as one time.
bool GapRows::has_time_near(const Text& text, double cy_abs) const {
  const Text compact = without_blanks(text);
  return std::any_of(items_.begin(), items_.end(), [&](const PseudoItem& it) {
    return it.kind == U"time" && without_blanks(stripped_name(it)) == compact &&
           std::abs((it.rect.y1 + it.rect.y2) * 0.5 - cy_abs) <= kSameTimeReach;
  });
}

bool GapRows::cut_by_view_edge(const OcrBox& b) const {
  return b.y1 <= kEdgeCutSlack || b.y2 >= img_h_ - kEdgeCutSlack;
}

// The first overlapping row decides, and rows after it are not looked at. Its extras are
// preferred; the normalized name serves only when they hold no sender.
Text GapRows::sender_row_under(const OcrBox& b) const {
  for (const PseudoItem& it : items_) {
    if (it.kind != U"sender") continue;
    const IRect local{it.rect.x1 - origin_.x, it.rect.y1 - origin_.y, it.rect.x2 - origin_.x, it.rect.y2 - origin_.y};
    if (!overlaps_rows_of(b, local)) continue;
    const Text sender = py::strip(it.extras.get_text("sender"));
    return sender.empty() ? normalize_wechat_at_sender_text(py::strip(it.name)) : sender;
  }
  return Text();
}

void GapRows::add_message(const OcrBox& b, TextView sender) {
  if (inside_media(b) || cut_by_view_edge(b) || !sender_row_under(b).empty()) return;
  const Text t = py::strip(b.text);
  // Coordinates are truncated before the padding: a left edge at 10.7 becomes 10 and then 5, and
  // one at 3.2 is held at 0.
  const IRect padded{std::max(0, trunc_px(b.x1) - kMessagePad), std::max(0, trunc_px(b.y1) - kMessagePad),
                     std::min(trunc_px(b.x2) + kMessagePad, img_w_), std::min(trunc_px(b.y2) + kMessagePad, img_h_)};
  if (!looks_like_message_content(t, image_, padded)) return;
  if (has_message_near(t, b.cy() + origin_.y)) return;
  // This test gets no text, only the place, so it can also stop a box whose reading differs from
  // that of the item already there.
  if (bubble_has_message_item(items_, padded, origin_, kGapOverlap)) return;
  // The append may add nothing, so the size is compared before back() is touched; otherwise the
  // sender would land on an older item.
  const std::size_t before = items_.size();
  append_short_bubble_item(items_, padded, t, origin_, img_w_, image_, boxes_);
  if (items_.size() <= before || py::strip(sender).empty()) return;
  items_.back() = attach_sender(std::move(items_.back()), sender);
}

void GapRows::add_time(const OcrBox& b) {
  if (inside_media(b)) return;
  const Text t = py::strip(b.text);
  if (!reads_as_time(t)) return;
  if (has_time_near(t, b.cy() + origin_.y)) return;
  PseudoItem row;
  row.name = with_trailing_blank(t);
  row.class_name = U"Vodizu::ChatItemView";
  row.rect = to_abs_rect(std::max(0.0, b.x1 - kTimePad), std::max(0.0, b.y1 - kTimePad),
                         std::min(b.x2 + kTimePad, double(img_w_)), std::min(b.y2 + kTimePad, double(img_h_)),
                         origin_point(origin_));
  row.kind = U"time";
  items_.push_back(std::move(row));
}

}  // namespace kx::chatlens

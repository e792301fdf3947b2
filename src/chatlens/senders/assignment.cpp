/*
 * Left messages and media get the sender of the nickname row that heads them, and their rects are
 * cut clear of such rows. Assignment picks one winning row per item, overwrites the sender and
 * adjusts the top. Trimming removes nickname rows from the list, cuts the top and then the bottom
 * of each remaining item, and fills in only a blank sender. Boundaries and item rects are in
 * screen pixels, while OCR boxes are local and need the origin added.
 */
#include "chatlens/senders/assignment.hpp"

#include "chatlens/items/item_rules.hpp"
#include "chatlens/senders/sender_rows.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/sender_lines.hpp"

namespace kx::chatlens {
namespace {

// Assignment: how far a nickname row may reach into the item it heads.
constexpr int kRowEndsAboveSlack = 12;
constexpr int kSwallowedRowTopSlack = 8;
constexpr int kMinSwallowedRowReach = 44;
constexpr double kSwallowedRowReachShare = 0.28;
constexpr int kLiftNearRow = 14;
constexpr int kLiftBelowRow = 3;
constexpr int kMinHeightAfterLift = 20;
// Trims: the row heading an item.
constexpr int kHeadRowAboveSlack = 6;
constexpr int kMinHeadRowReach = 36;
constexpr double kHeadRowReachShare = 0.26;
constexpr int kTrimBelowNear = 12;
constexpr int kTrimMinHeight = 20;
// The next row inside an item.
constexpr int kNextRowTopMargin = 36;
constexpr double kNextRowTopMarginShare = 0.1;
constexpr int kNextRowBottomMargin = 6;
constexpr int kMinLowerHalf = 24;
constexpr double kLeftColumnShare = 0.48;
// Interior rows of a tall rect.
constexpr double kMinInteriorRectHeight = 180;


// A boundary is a tuple of sender, top and bottom; these accessors keep the index order in one
// place.
const Text& b_sender(const SenderBoundary& b) { return std::get<0>(b); }
int b_top(const SenderBoundary& b) { return std::get<1>(b); }
int b_bottom(const SenderBoundary& b) { return std::get<2>(b); }

enum class Role { pass_through, nickname_row, received_message };

Role role_of(const PseudoItem& it) {
  // Rows of kind sender pass through and so survive the trim pass; only other left items that look
  // like a nickname row are classed as one and dropped there. Media count as received messages.
  if (it.side != U"left" || kind_is_any(it, {U"time", U"system", U"sender"})) return Role::pass_through;
  if (is_sender_label_row(it) || looks_like_left_nickname_row_item(it)) return Role::nickname_row;
  return Role::received_message;
}

bool heads_item(const SenderBoundary& b, int top, int h) {
  // There is no limit on how far above the row may lie; the caller settles that by taking the
  // candidate with the lowest edge.
  if (b_bottom(b) <= top + kRowEndsAboveSlack) return true;
  const int reach = std::max(kMinSwallowedRowReach, trunc_px(h * kSwallowedRowReachShare));
  // This covers a row swallowed by the item's rect: for an item 200 high it must start no more
  // than 8 pixels below the top and end within 56.
  return b_top(b) <= top + kSwallowedRowTopSlack && b_bottom(b) <= top + reach;
}

PseudoItem with_sender(const PseudoItem& it, const SenderBoundary& win) {
  PseudoItem out = it;
  out.extras.set("sender", Dyn(b_sender(win)));
  const int top = it.rect.y1, bottom = it.rect.y2, row_bottom = b_bottom(win);
  // The top can move either way: with a row ending at 100, tops of 90 and 110 both become 103.
  // This happens only if the item ends below 123, so that more than 20 pixels of height remain.
  if (row_bottom > 0 && top < row_bottom + kLiftNearRow && row_bottom + kLiftBelowRow < bottom - kMinHeightAfterLift)
    out.rect.y1 = row_bottom + kLiftBelowRow;
  return out;
}

struct Heading {
  int bottom = 0;
  Text sender;
};

Heading heading_row(const PseudoItem& it, const SenderBoundaries& boundaries) {
  const IRect r = it.rect;
  const int h = std::max(1, r.y2 - r.y1);
  // For an item from 300 to 500 the reach is 52, so a row qualifies if it ends at 294 or lower and
  // starts no lower than 352. Among several, the one ending lowest wins.
  const int reach = std::max(kMinHeadRowReach, trunc_px(h * kHeadRowReachShare));
  Heading best;
  for (const auto& b : boundaries) {
    if (b_bottom(b) < r.y1 - kHeadRowAboveSlack || b_top(b) > r.y1 + reach) continue;
    if (b_bottom(b) > best.bottom) best = {b_bottom(b), b_sender(b)};
  }
  return best;
}

// A nickname line swallowed into a media item's top strip deepens the heading.
void deepen_by_top_strip(Heading& head, const PseudoItem& it, const Boxes& boxes, FPoint origin, double img_w,
                         int oy) {
  if (boxes.empty() || !kind_is_any(it, {U"image", U"video", U"media", U"message", U"voice"})) return;
  const auto [text, strip_bottom] = find_sender_ocr_in_media_top_strip(boxes, it, origin, img_w);
  // The strip's bottom is local, so the origin is added before it is compared with the
  // screen-based heading.
  const int screen_bottom = strip_bottom > 0 ? trunc_px(strip_bottom) + oy : 0;
  if (screen_bottom <= head.bottom) return;
  head.bottom = screen_bottom;
  // Depth and name are updated separately: a deeper strip without text moves the cut but keeps the
  // sender found from the boundaries.
  if (!text.empty()) head.sender = text;
}

// A sender already present is kept, whereas with_sender above overwrites it.
PseudoItem fill_blank_sender(const PseudoItem& it, const Text& sender) {
  PseudoItem out = it;
  if (extras_sender(out).empty()) out.extras.set("sender", Dyn(normalize_wechat_at_sender_text(sender)));
  return out;
}

bool is_nickname_row_line(const Text& text, const Boxes& row) {
  const Text s = normalize_loose_wechat_sender_line(text);
  if (!s.empty() && is_wechat_at_sender_name(s)) return true;
  return line_looks_like_sender(text, row);
}

// The highest top among candidates.
struct Highest {
  // Zero stands for "none yet", so only positive tops can be told apart from an empty result.
  int best = 0;
  void offer(int t) {
    if (best == 0 || t < best) best = t;
  }
};

Boxes lower_part_lines(const IRect r, const Boxes& boxes, int ox, int oy, double img_w) {
  const double x_limit = img_w * kLeftColumnShare;
  // The scan starts at half the height but at least 24 pixels down: 100 for an item 200 high, 24
  // for one 40 high.
  const int mid = r.y1 + std::max(kMinLowerHalf, trunc_px((r.y2 - r.y1) * 0.5));
  Boxes out;
  for (const auto& b : boxes) {
    if (!(b.cx() < x_limit + 8)) continue;
    // The item's rows are shifted by the origin here because the boxes are local; the columns
    // below are treated the same way.
    if (!(mid - oy <= b.y1 && b.y1 <= (r.y2 - oy) - 4)) continue;
    if (!(b.x2 >= (r.x1 - ox) - 16 && b.x1 <= (r.x2 - ox) + 16)) continue;
    out.push_back(b);
  }
  return out;
}

}  // namespace

Items assign_sender_by_boundaries(const Items& items, const SenderBoundaries& boundaries) {
  if (boundaries.empty()) return items;
  SenderBoundaries by_bottom = boundaries;
  // The stable sort together with the strict comparison below lets the row that came first in the
  // input win among equal bottoms.
  std::stable_sort(by_bottom.begin(), by_bottom.end(),
                   [](const SenderBoundary& a, const SenderBoundary& b) { return b_bottom(a) < b_bottom(b); });
  Items out;
  out.reserve(items.size());
  for (const auto& it : items) {
    if (role_of(it) != Role::received_message) {
      out.push_back(it);
      continue;
    }
    const int top = it.rect.y1;
    const int h = std::max(1, it.rect.y2 - top);
    const SenderBoundary* win = nullptr;
    int best_bottom = -1;
    for (const auto& b : by_bottom) {
      if (heads_item(b, top, h) && b_bottom(b) > best_bottom) {
        win = &b;
        best_bottom = b_bottom(b);
      }
    }
    out.push_back(win ? with_sender(it, *win) : it);
  }
  return out;
}

PseudoItem trim_item_rect_below_sender_abs(const PseudoItem& it, int sender_bottom_abs, int min_height) {
  if (sender_bottom_abs <= 0 || it.rect.y1 >= sender_bottom_abs + 2) return it;
  const int new_top = sender_bottom_abs + 3;
  // An item that would be left with min_height pixels or less stays uncut, because a sliver is
  // worse than an overlap with the row.
  if (new_top >= it.rect.y2 - min_height) return it;
  PseudoItem out = it;
  out.rect.y1 = new_top;
  return out;
}

PseudoItem trim_item_rect_above_next_sender_abs(const PseudoItem& it, int sender_top_abs, int min_height) {
  // A next row that starts within 32 pixels of the item's top is not used for a cut. Otherwise a
  // rect of 100..300 with a row at 220 ends at 218.
  if (sender_top_abs <= 0 || it.rect.y2 <= sender_top_abs + 2 || sender_top_abs <= it.rect.y1 + 32) return it;
  const int new_bottom = sender_top_abs - 2;
  if (new_bottom <= it.rect.y1 + min_height) return it;
  PseudoItem out = it;
  out.rect.y2 = new_bottom;
  return out;
}

int next_sender_top_inside_item(const PseudoItem& it, const SenderBoundaries& boundaries, FPoint origin,
                                const Boxes& boxes, double img_w) {
  const IRect r = it.rect;
  const int oy = trunc_px(origin.y);
  // The margin for boundaries grows with the item, to 60 pixels at a height of 600, while the OCR
  // rows below use the fixed 36.
  const int top_margin = std::max(kNextRowTopMargin, trunc_px((r.y2 - r.y1) * kNextRowTopMarginShare));
  Highest next;
  for (const auto& b : boundaries)
    if (r.y1 + top_margin < b_top(b) && b_top(b) < r.y2 - kNextRowBottomMargin) next.offer(b_top(b));
  if (boxes.empty() || img_w <= 0) return next.best;
  const int ox = trunc_px(origin.x);
  for (const auto& [row_top, row_bottom] :
       interior_sender_rows_in_local_rect(r.x1 - ox, r.y1 - oy, r.x2 - ox, r.y2 - oy, boxes, img_w)) {
    const int t = trunc_px(row_top) + oy;
    if (r.y1 + kNextRowTopMargin < t && t < r.y2 - kNextRowBottomMargin) next.offer(t);
  }
  // The looser scan of the lower half runs only when neither boundaries nor interior rows gave a
  // top; it must not override them.
  if (next.best != 0) return next.best;
  for (const auto& row : cluster_ocr_lines_by_y(lower_part_lines(r, boxes, ox, oy, img_w))) {
    if (!is_nickname_row_line(join_sender_line_boxes(row), row)) continue;
    const double ly = sender_line_bbox(row).y1 + oy;
    if (!(r.y1 + kNextRowTopMargin < ly && ly < r.y2 - kNextRowBottomMargin)) continue;
    if (next.best == 0 || ly < next.best) next.best = trunc_px(ly);
  }
  return next.best;
}

Items trim_left_items_below_sender_rows(const Items& items, const SenderBoundaries& boundaries, FPoint origin,
                                        const Boxes& boxes, double img_w) {
  // With neither boundaries nor boxes the list comes back as it is, nickname rows included.
  if (boundaries.empty() && boxes.empty()) return items;
  const int oy = trunc_px(origin.y);
  Items out;
  for (const auto& original : items) {
    const Role role = role_of(original);
    if (role == Role::nickname_row) continue;
    if (role == Role::pass_through) {
      out.push_back(original);
      continue;
    }
    Heading head = heading_row(original, boundaries);
    // The strip must be searched on the untrimmed item and before the cut, since the deeper of the
    // two headings sets the new top.
    deepen_by_top_strip(head, original, boxes, origin, img_w, oy);
    PseudoItem it = original;
    if (head.bottom > 0 && original.rect.y1 < head.bottom + kTrimBelowNear)
      it = trim_item_rect_below_sender_abs(it, head.bottom, kTrimMinHeight);
    // The search uses the item with its new top, so the margins count from below the heading row
    // and that row is not taken for the next one.
    const int next = next_sender_top_inside_item(it, boundaries, origin, boxes, img_w);
    if (next > 0) it = trim_item_rect_above_next_sender_abs(it, next, kTrimMinHeight);
    if (!head.sender.empty()) it = fill_blank_sender(it, head.sender);
    out.push_back(std::move(it));
  }
  return out;
}

}  // namespace kx::chatlens

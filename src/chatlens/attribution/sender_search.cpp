/*
 * Names the sender of a received message by walking the item list upwards, reading rows and OCR
 * lines through a `SenderScan` that keeps their facts. `nearest_sender_above_in_items` tries the
 * sender row directly above, then the gap to the previous left message, then the row heading the
 * burst, and returns the first name found. A time or system item stops these walks, so a name is
 * not carried across one. The overloads taking plain lists build a scan for one call and forward
 * to the scan forms.
 */
#include "chatlens/attribution/sender_search.hpp"

#include <optional>
#include <stdexcept>
#include <tuple>

#include "chatlens/attribution/sender_gaps.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {
namespace {

// Gaps in px at 100 %, read at the screenshot's scale.
constexpr double kMinRowGap = 6;      // a gap narrower than this holds no row
constexpr double kMaxBurstGap = 52;   // largest gap between two messages of one burst
// Negative because a row's bottom may lie below the message top: at 100 % a gap of -3 passes and
// -5 does not.
constexpr double kMaxRowOverlap = -4; // a row may overlap the message top this much
constexpr double kLeftPadShare = 0.06;
constexpr double kLeftPadPx = 40.0;   // an unmarked nickname line starts this near the left (px at 100 %)
constexpr std::size_t kMaxNicknameLength = 28;

double px(double at_100) { return page_look().px(at_100); }

bool is_row_kind(const PseudoItem& it) { return kind_is_any(it, {U"time", U"system", U"sender"}); }
bool is_notice_kind(const PseudoItem& it) { return kind_is_any(it, {U"time", U"system"}); }
bool is_media_kind(const PseudoItem& it) { return kind_is_any(it, {U"image", U"video", U"media"}); }

std::size_t at(int idx) { return static_cast<std::size_t>(idx); }

// Has static lifetime because a `SenderScan` refers to its boxes; a temporary would be gone before
// the scan is used.
const Boxes kNoBoxes;

// The accepted sender of the first sender row met above, or "".
Text first_row_verdict(SenderScan& scan, std::size_t j, int top, int max_gap) {
  // The gap is signed, below zero when the row reaches past the message top. Callers return this
  // verdict as it is, so a row that fails is not replaced by one higher up.
  const int gap = top - scan.items()[j].rect.y2;
  if (gap >= px(kMaxRowOverlap) && gap <= max_gap && scan.row_sender_is_plausible(j)) return scan.row_sender(j);
  return U"";
}

// The bottom of the previous left message within the attach gap above
// items[idx], or nullopt when a notice or sender row ends the walk first
// (`row_sender` then holds that row's verdict).
std::optional<int> previous_left_bottom(SenderScan& scan, int idx, int max_gap, Text& row_sender) {
  const Items& items = scan.items();
  const int top = items[at(idx)].rect.y1;
  for (int j = idx - 1; j >= 0; --j) {
    const PseudoItem& prev = items[at(j)];
    if (is_notice_kind(prev)) return std::nullopt;
    // Tested before the side, so a sender row on either side ends the walk.
    if (scan.is_sender_row(at(j))) {
      row_sender = first_row_verdict(scan, at(j), top, max_gap);
      return std::nullopt;
    }
    if (prev.side != U"left") continue;
    const int d = top - prev.rect.y2;
    // A left item that overlaps, nearly touches or lies too far is passed over and does not end
    // the walk. At 100 % with a max_gap of 60, a distance of 3 is skipped and 20 is taken.
    if (d < px(kMinRowGap) || d > max_gap) continue;
    return prev.rect.y2;
  }
  // The top of the list was reached with `row_sender` untouched, so the caller's answer stays
  // empty.
  return std::nullopt;
}

// The best OCR nickname line between the previous left message's bottom
// and the message's top: nearest above the message, then leftmost, then longest.
Text best_gap_line(SenderScan& scan, int idx, int prev_bottom, int max_gap) {
  const PseudoItem& item = scan.items()[at(idx)];
  const int top_local = item.rect.y1 - scan.oy();
  // Item rects are in screen pixels and boxes in local ones, hence `oy`. With a previous bottom of
  // 300, a top of 360 and `oy` 100, box bottoms from 198 to 261 qualify.
  const Boxes candidates = scan.boxes_with_bottom_in(prev_bottom - scan.oy() - 2, top_local + 1);
  const double x_pad = scan.img_w() ? scan.img_w() * kLeftPadShare : 0.0;
  BestLine<std::tuple<double, double, long>> best;
  for (const auto& line : cluster_ocr_lines_by_y(candidates)) {
    const LineFacts& f = scan.facts(line);
    if (f.text.empty() || f.short_reply) continue;
    const FRect box = sender_line_bbox(line);
    const double gap = top_local - box.y2;
    if (gap < k::SENDER_BUBBLE_MIN_GAP || gap > max_gap) continue;
    // A line not confirmed as a nickname line still passes if it has the label form, is short and
    // starts near the left edge: for a width of 1000 at 100 %, x1 may be up to 60 + 40 = 100.
    if (!f.sender_line && !(f.label && box.x1 <= x_pad + px(kLeftPadPx) && f.length <= kMaxNicknameLength)) continue;
    if (is_quote_inline_author(f.text, item.name)) continue;
    // The smallest key wins, so the length is negated to prefer longer text; the cast comes first
    // because negating an unsigned length would wrap. On equal gap and x1, length 5 (-5) beats
    // length 3 (-3).
    best.offer({gap, box.x1, -static_cast<long>(f.length)}, f.text);
  }
  return best.text();
}

// For five items, -1 gives 4 and -5 gives 0, while -6 and 5 throw.
int python_index(int idx, std::size_t n, const char* what) {
  const long size = static_cast<long>(n);
  const long i = idx < 0 ? idx + size : idx;
  if (i < 0 || i >= size) throw std::out_of_range(std::string(what) + " is out of range of the item list");
  return static_cast<int>(i);
}

// Zero and negative indexes pass, since `find_sender_in_message_gap` answers "" for them before it
// reads the list.
void require_below_size(int idx, std::size_t n) {
  if (idx > 0 && at(idx) >= n) throw std::out_of_range("idx is out of range of the item list");
}

}  // namespace

// Listed sender rows are tried first, then OCR lines, which can show a nickname that has no item.
// Both indexes must be valid, as they are not checked here.
bool gap_between_items_has_sender(SenderScan& scan, std::size_t lower_idx, std::size_t upper_idx) {
  const Items& items = scan.items();
  const int gap_top = items[lower_idx].rect.y2;
  const int gap_bottom = items[upper_idx].rect.y1;
  if (gap_bottom - gap_top < px(kMinRowGap)) return false;
  const double x_limit = scan.left_column_limit();
  for (std::size_t j : scan.sender_rows()) {
    const IRect& r = items[j].rect;
    // A row must reach more than 1 px into the gap: for a gap from 100 to 140, a row ending at 101
    // is ignored and one ending at 102 counts.
    if (r.y2 <= gap_top + 1 || r.y1 >= gap_bottom - 1) continue;
    // The row's centre is made local before it is compared, so for a width of 1000 it must lie
    // left of 480. Without a width the column is not tested.
    if (scan.img_w() > 0 && (r.x1 + r.x2) * 0.5 - scan.ox() >= x_limit) continue;
    return true;
  }
  if (scan.boxes().empty()) return false;
  const Boxes candidates = scan.boxes_with_bottom_in(gap_top - scan.oy() - 4, gap_bottom - scan.oy() + 2);
  // Stricter than `best_gap_line`: a line with only the label form does not count here.
  for (const auto& line : cluster_ocr_lines_by_y(candidates))
    if (scan.facts(line).sender_line) return true;
  return false;
}

int burst_head_index(SenderScan& scan, int idx) {
  const Items& items = scan.items();
  if (idx < 0 || at(idx) >= items.size()) return idx;
  int head = idx;
  for (int j = idx - 1; j >= 0; --j) {
    const PseudoItem& prev = items[at(j)];
    if (is_row_kind(prev) || prev.side != U"left") break;
    // Measured from the current head, not from `idx`, so a burst may be much taller than this
    // limit as long as each step is small.
    if (items[at(head)].rect.y1 - prev.rect.y2 > px(kMaxBurstGap)) break;
    if (gap_between_items_has_sender(scan, at(j), at(head))) break;
    head = j;
  }
  return head;
}

Text sender_row_directly_above_item(SenderScan& scan, int idx, int max_gap) {
  const Items& items = scan.items();
  if (idx <= 0 || at(idx) >= items.size()) return U"";
  const int top = items[at(idx)].rect.y1;
  for (int j = idx - 1; j >= 0; --j) {
    const PseudoItem& prev = items[at(j)];
    if (is_notice_kind(prev)) return U"";
    // The nearest sender row decides, even when its verdict is "".
    if (scan.is_sender_row(at(j))) return first_row_verdict(scan, at(j), top, max_gap);
    // Left pictures and videos are walked past, but the gap still runs from items[idx] to the row,
    // so their height uses up part of `max_gap`.
    if (prev.side == U"left" && !is_media_kind(prev)) return U"";
  }
  return U"";
}

// `idx` must be below the list size; the one-call form checks this first.
Text find_sender_in_message_gap(SenderScan& scan, int idx) {
  if (idx <= 0) return U"";
  const PseudoItem& item = scan.items()[at(idx)];
  if (item.side != U"left" || is_row_kind(item)) return U"";
  const int max_gap = sender_attach_gap(item);
  Text row_sender;
  const std::optional<int> prev_bottom = previous_left_bottom(scan, idx, max_gap, row_sender);
  // No bottom means the walk ended at a notice, a sender row or the list's top; `row_sender` is
  // non-empty only for an accepted row.
  if (!prev_bottom) return row_sender;
  if (scan.boxes().empty()) return U"";
  return best_gap_line(scan, idx, *prev_bottom, max_gap);
}

Text nearest_sender_above_in_items(SenderScan& scan, int idx) {
  const Items& items = scan.items();
  if (idx <= 0 || at(idx) >= items.size()) return U"";
  const PseudoItem& item = items[at(idx)];
  if (item.side != U"left" || is_row_kind(item)) return U"";
  const int max_gap = sender_attach_gap(item);
  Text s = sender_row_directly_above_item(scan, idx, max_gap);
  if (!s.empty()) return s;
  if (!scan.boxes().empty()) {
    s = find_sender_in_message_gap(scan, idx);
    if (!s.empty()) return s;
  }
  // Measuring from the burst's head lets a later message take a row that is farther than `max_gap`
  // from its own top.
  const int head = burst_head_index(scan, idx);
  const int head_top = items[at(head)].rect.y1;
  for (int j = head - 1; j >= 0; --j) {
    const PseudoItem& prev = items[at(j)];
    if (is_notice_kind(prev)) return U"";
    if (!scan.is_sender_row(at(j))) continue;
    const int gap = head_top - prev.rect.y2;
    if (gap < px(kMaxRowOverlap) || gap > max_gap) return U"";
    // Only the label form is asked for here, so a name that reads like a one-word reply is
    // accepted, unlike in the direct search.
    return scan.row_sender_is_label(at(j)) ? scan.row_sender(at(j)) : Text();
  }
  return U"";
}

bool gap_between_items_has_sender(const Items& items, const Boxes& boxes, int lower_idx, int upper_idx,
                                  FPoint origin, int img_w) {
  // Both indexes are resolved before the scan is built, so a bad one throws without any search.
  const int lower = python_index(lower_idx, items.size(), "lower_idx");
  const int upper = python_index(upper_idx, items.size(), "upper_idx");
  SenderScan scan(items, boxes, origin, img_w);
  return gap_between_items_has_sender(scan, at(lower), at(upper));
}

int burst_head_index(const Items& items, int idx, const Boxes& boxes, FPoint origin, int img_w) {
  SenderScan scan(items, boxes, origin, img_w);
  return burst_head_index(scan, idx);
}

Text sender_row_directly_above_item(const Items& items, int idx, int max_gap) {
  SenderScan scan(items, kNoBoxes, {0.0, 0.0}, 0);
  return sender_row_directly_above_item(scan, idx, max_gap);
}

Text find_sender_in_message_gap(const Items& items, int idx, const Boxes& boxes, FPoint origin, int img_w) {
  require_below_size(idx, items.size());
  SenderScan scan(items, boxes, origin, img_w);
  return find_sender_in_message_gap(scan, idx);
}

// Same search as `find_sender_in_message_gap`, with the boxes first in the argument order.
Text find_sender_ocr_in_inter_message_gap(const Boxes& boxes, const Items& items, int idx, FPoint origin, int img_w) {
  return find_sender_in_message_gap(items, idx, boxes, origin, img_w);
}

Text nearest_sender_above_in_items(const Items& items, int idx, const Boxes& boxes, FPoint origin, int img_w) {
  SenderScan scan(items, boxes, origin, img_w);
  return nearest_sender_above_in_items(scan, idx);
}

}  // namespace kx::chatlens

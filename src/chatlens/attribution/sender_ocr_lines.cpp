/*
 * Looks for the nickname of a left item among OCR lines, either just above its top or within its
 * top strip. Both searches move the item's rect into the image's coordinates, gather left-column
 * boxes by height, cluster them into lines, drop lines that fail the text tests and let the
 * smallest key win. They share a SenderScan, which remembers the facts of a line, so one scan can
 * serve many items; the overloads without a scan build one for a single call. The trimming at the
 * end goes the other way, from image to screen coordinates.
 */
#include "chatlens/attribution/sender_ocr_lines.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "chatlens/attribution/sender_gaps.hpp"
#include "chatlens/text/quote_text.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/senders/assignment.hpp"
#include "chatlens/setup/tuning.hpp"

namespace kx::chatlens {
namespace {

constexpr int kBandSlack = 4;            // the line's bottom may lie 4 px below the item top
constexpr double kLeftPadShare = 0.06;
constexpr double kLeftPadPx = 36.0;      // an unmarked nickname line starts this near the left
constexpr std::size_t kMaxNicknameLength = 28;
constexpr double kMediaLineRightSlack = 30.0;
constexpr double kMediaLeftColumnShare = 0.42;
// The top strip of a tall item: a share of its height within limits.
constexpr int kMinStripItemHeight = 44;
constexpr double kStripShare = 0.28;
constexpr int kMinStrip = 24;
constexpr int kMaxStrip = 48;
constexpr double kBodyOffsetShare = 0.08;
constexpr int kMaxBodyOffset = 12;
constexpr int kStripSlackAbove = 3;
constexpr int kStripSlackBelow = 2;
constexpr int kStripGapSlack = 8;
constexpr int kMinTrimmedHeight = 20;

bool is_media_kind(const PseudoItem& it) { return kind_is_any(it, {U"image", U"video", U"media"}); }

double smallest_x1(const Boxes& line) {
  double x = line.front().x1;
  for (const auto& b : line) x = std::min(x, b.x1);
  return x;
}

// Tops are tested here, since a line inside the item is placed by where it starts; the search
// above the item goes by bottoms. With an image width of 0 the column limit is 0 too, so only a
// box centred left of the image could pass.
Boxes boxes_with_top_in(const SenderScan& scan, double y1_min, double y1_max) {
  const double x_limit = scan.left_column_limit();
  Boxes out;
  for (const auto& b : scan.boxes())
    if (b.cx() < x_limit && b.y1 >= y1_min && b.y1 <= y1_max) out.push_back(b);
  return out;
}

// A line that reads as a nickname: a marked nickname line, or a short
// label-shaped text starting near the left edge.
bool passes_nickname_test(const LineFacts& f, double line_x1, double left_limit) {
  // The marked form needs no position or length check. An unmarked label in an image 1000 px wide
  // must start at 60 + 36 = 96 or further left.
  if (f.sender_line) return true;
  return f.label && line_x1 <= left_limit + kLeftPadPx && f.length <= kMaxNicknameLength;
}

// A piece of the item's own text, or the author line of a quotation in it.
bool belongs_to_item_text(const LineFacts& f, const Text& name) {
  // A line equal to the whole name is not taken for a piece of it, so an item that consists of the
  // nickname does not rule the line out here.
  if (!name.empty() && py::contains(name, f.text) && f.text != name) return true;
  return f.quote_author || is_quote_inline_author(f.text, name);
}

// A picture's nickname line starts near the picture, in the left column.
bool fits_media_block(const Boxes& line, IRect local, int img_w) {
  return !(smallest_x1(line) > local.x2 + kMediaLineRightSlack || local.x1 > img_w * kMediaLeftColumnShare);
}

}  // namespace

Text find_sender_ocr_above_item(SenderScan& scan, const PseudoItem& it) {
  if (it.side != U"left" || scan.boxes().empty()) return U"";
  const IRect local = scan.local_rect(it);
  const int attach = sender_attach_gap(it);
  const Text name = stripped_name(it);
  // A coarse cut by height before clustering; the exact gap is tested for each line below.
  const Boxes candidates = scan.boxes_with_bottom_in(local.y1 - attach - kBandSlack, local.y1 + kBandSlack);
  const double left_limit = scan.img_w() ? scan.img_w() * kLeftPadShare : 0.0;
  // The smaller limit rules: a left text at 100 % may attach over 88 px, but the line must still
  // lie within 48 px of the bubble.
  const double max_gap = std::min<double>(attach, k::SENDER_BUBBLE_MAX_GAP);
  BestLine<std::tuple<double, double, long>> best;
  for (const auto& line : cluster_ocr_lines_by_y(candidates)) {
    const LineFacts& f = scan.facts(line);
    if (f.text.empty() || f.short_reply) continue;
    const FRect box = sender_line_bbox(line);
    const auto gap = sender_line_above_bubble_gap(line, local.y1, k::SENDER_BUBBLE_MIN_GAP, max_gap);
    if (!gap || !passes_nickname_test(f, box.x1, left_limit) || belongs_to_item_text(f, name)) continue;
    if (is_media_kind(it) && !fits_media_block(line, local, scan.img_w())) continue;
    // Compared in order: gap, left edge, then the negated length, which makes the longer text the
    // smaller key.
    best.offer({*gap, box.x1, -static_cast<long>(f.length)}, f.text);
  }
  return best.text();
}

Text find_sender_in_item_top_strip(SenderScan& scan, const PseudoItem& it) {
  if (it.side != U"left" || scan.boxes().empty() || kind_is_any(it, {U"time", U"system", U"sender"})) return U"";
  const IRect local = scan.local_rect(it);
  const int h = local.y2 - local.y1;
  if (h < kMinStripItemHeight) return U"";
  // A height of 100 gives a strip of 28; a height of 44 gives 12, raised to 24; a height of 200
  // gives 56, cut to 48.
  const int strip_h = std::min(kMaxStrip, std::max(kMinStrip, static_cast<int>(h * kStripShare)));
  const Boxes candidates =
      boxes_with_top_in(scan, local.y1 - kStripSlackAbove, local.y1 + strip_h + kStripSlackBelow);
  if (candidates.empty()) return U"";
  // The gap is measured to a point a little inside the item, as the line itself lies inside. At a
  // height of 100 that is 8 px below the top, and the line's bottom may lie at most 28 + 8 = 36 px
  // above it.
  const int body_top = local.y1 + std::min(kMaxBodyOffset, static_cast<int>(h * kBodyOffsetShare));
  BestLine<std::pair<double, long>> best;
  for (const auto& line : cluster_ocr_lines_by_y(candidates)) {
    const LineFacts& f = scan.facts(line);
    if (f.text.empty() || f.short_reply || !(f.sender_line || f.label)) continue;
    if (!sender_line_above_bubble_gap(line, body_top, k::SENDER_BUBBLE_MIN_GAP, strip_h + kStripGapSlack)) continue;
    best.offer({smallest_x1(line), -static_cast<long>(f.length)}, f.text);
  }
  return best.text();
}

Text find_sender_ocr_above_item(const Boxes& boxes, const PseudoItem& it, FPoint origin, int img_w) {
  // Neither search asks for sender rows, so an empty item list is enough.
  const Items none;
  SenderScan scan(none, boxes, origin, img_w);
  return find_sender_ocr_above_item(scan, it);
}

Text find_sender_in_item_top_strip(const PseudoItem& it, const Boxes& boxes, FPoint origin, int img_w) {
  const Items none;
  SenderScan scan(none, boxes, origin, img_w);
  return find_sender_in_item_top_strip(scan, it);
}

PseudoItem trim_media_rect_below_sender(const PseudoItem& it, FPoint origin, double sender_bottom_local) {
  if (sender_bottom_local <= 0) return it;
  const int oy = static_cast<int>(std::trunc(origin.y));
  // Both parts are truncated one by one, matching the whole-pixel origin the rects are shifted by:
  // a bottom of 57.8 with an origin of 100.6 gives 157, not 158.
  const int sender_bottom_abs = static_cast<int>(std::trunc(sender_bottom_local)) + oy;
  return trim_item_rect_below_sender_abs(it, sender_bottom_abs, kMinTrimmedHeight);
}

}  // namespace kx::chatlens

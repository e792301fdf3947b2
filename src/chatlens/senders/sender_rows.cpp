/*
 * Finds nickname rows inside a tall received rect and cuts the rect at them. The search filters
 * boxes by column and margins, groups them into lines and keeps the lines that name a sender; a
 * second form of it returns the spans alone, as the cut takes them. Everything is computed in
 * local pixels as doubles and truncated only when a piece is written out.
 */
#include "chatlens/senders/sender_rows.hpp"

#include <algorithm>

#include "chatlens/items/item_rules.hpp"
#include "chatlens/senders/classify.hpp"
#include "chatlens/senders/name_forms.hpp"
#include "chatlens/senders/sender_lines.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMinRectHeight = 180.0;
constexpr double kTopMarginShare = 0.16;
constexpr double kTopMarginMax = 72.0;
constexpr double kBottomMarginShare = 0.12;
constexpr double kBottomMarginMax = 52.0;
constexpr double kLeftColumnShare = 0.48;
constexpr double kColumnSlack = 24.0;
constexpr double kSideSlack = 12.0;
constexpr double kRowGap = 2.0;          // px between a row and the pieces around it
constexpr double kLeadingRowReach = 24.0;

bool is_interior_candidate(const OcrBox& b, double lx1, double ly1, double lx2, double ly2, double column_limit) {
  const double h = ly2 - ly1;
  // The margins grow with the height up to a cap: 300 px gives 48 at the top and 36 at the bottom,
  // 600 px gives 72 and 52. Both are tested against the box's top edge.
  const double top_margin = std::min(h * kTopMarginShare, kTopMarginMax);
  const double bottom_margin = std::min(h * kBottomMarginShare, kBottomMarginMax);
  return b.cx() <= column_limit + kColumnSlack && ly1 + top_margin <= b.y1 && b.y1 <= ly2 - bottom_margin &&
         b.x2 >= lx1 - kSideSlack && b.x1 <= lx2 + kSideSlack;
}

// The nickname the line names, or nullopt when the line is no nickname row.
std::optional<Text> row_sender(const Boxes& line) {
  const Text text = join_sender_line_boxes(line);
  // The loose form is tried first, so a row that both tests accept is returned in that form.
  const Text loose = normalize_loose_wechat_sender_line(text);
  if (is_wechat_at_sender_name(loose)) return loose;
  if (line_looks_like_sender(text, line)) return text;
  return std::nullopt;
}

}  // namespace

std::vector<SenderRow> interior_sender_row_lines(double lx1, double ly1, double lx2, double ly2, const Boxes& boxes,
                                                 int img_w) {
  if (ly2 - ly1 < kMinRectHeight) return {};
  // With no width known the rect's own right edge stands in for the column limit.
  const double column_limit = img_w != 0 ? img_w * kLeftColumnShare : lx2;
  Boxes candidates;
  for (const OcrBox& b : boxes)
    if (is_interior_candidate(b, lx1, ly1, lx2, ly2, column_limit)) candidates.push_back(b);
  std::vector<SenderRow> rows;
  for (const Boxes& line : cluster_ocr_lines_by_y(candidates)) {
    std::optional<Text> sender = row_sender(line);
    if (!sender) continue;
    // The first box is merely the leftmost, so the loop below widens the span to cover the whole
    // line.
    SenderRow row{line.front().y1, line.front().y2, std::move(*sender)};
    for (const OcrBox& b : line) {
      row.top = std::min(row.top, b.y1);
      row.bottom = std::max(row.bottom, b.y2);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<RowSpan> interior_sender_rows_in_local_rect(double lx1, double ly1, double lx2, double ly2,
                                                        const Boxes& boxes, int img_w) {
  std::vector<RowSpan> spans;
  for (const SenderRow& row : interior_sender_row_lines(lx1, ly1, lx2, ly2, boxes, img_w))
    spans.emplace_back(row.top, row.bottom);
  return spans;
}

std::vector<IRect> split_local_rect_at_sender_rows(double lx1, double ly1, double lx2, double ly2,
                                                   const std::vector<RowSpan>& sender_rows, double min_seg_h) {
  std::vector<RowSpan> rows(sender_rows);
  std::stable_sort(rows.begin(), rows.end(), [](const RowSpan& a, const RowSpan& b) { return a.first < b.first; });
  // A row must leave more than min_seg_h on both sides: in a rect from 0 to 400 with 72, its top
  // must be over 72 and its bottom under 328.
  std::erase_if(rows, [&](const RowSpan& r) { return !(ly1 + min_seg_h < r.first && r.second < ly2 - min_seg_h); });
  if (rows.empty()) return {};
  double cursor = ly1;
  // Takes effect only with a min_seg_h under 24, since rows closer to the top than min_seg_h are
  // gone by now.
  if (rows.front().first <= cursor + kLeadingRowReach) cursor = std::max(cursor, rows.front().second + kRowGap);
  std::vector<IRect> pieces;
  for (const RowSpan& row : rows) {
    if (row.first - cursor >= min_seg_h)
      pieces.push_back({trunc_px(lx1), trunc_px(cursor), trunc_px(lx2), trunc_px(row.first - kRowGap)});
    // The cursor never moves back, so overlapping rows do not yield overlapping pieces. A row from
    // 200 to 220 in a rect from 0 to 400 gives 0 to 198 and 222 to 400.
    cursor = std::max(cursor, row.second + kRowGap);
  }
  if (ly2 - cursor >= min_seg_h) pieces.push_back({trunc_px(lx1), trunc_px(cursor), trunc_px(lx2), trunc_px(ly2)});
  // One piece is no cut: a row from 300 to 327 in that rect passes the filter but leaves 71 px
  // below it, under 72, so the answer is empty.
  if (pieces.size() < 2) return {};
  return pieces;
}

}  // namespace kx::chatlens

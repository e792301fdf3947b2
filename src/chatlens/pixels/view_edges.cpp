#include "chatlens/pixels/view_edges.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "chatlens/core/page_look.hpp"
#include "chatlens/items/rects.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/colour_masks.hpp"

namespace kx::chatlens {
namespace {

constexpr int kEdgeReach = 1;        // px: a rect this close to the top or bottom edge is cut by it
constexpr int kMinCutWidth = 72;     // narrower strips may be a file card's icon or an avatar
// At least this share of a cut picture's rect is darker than a bubble's grey
// level (rows of text leave most of theirs background or bubble; a picture
// widened to its column still fills this much).
constexpr double kCutDarkShare = 0.3;
constexpr double kCutDarkGrey = 200.0;
// A row crosses ink where its pixels lie this many colour tolerances apart.
constexpr float kInkSpreadOverTolerance = 2.0f;
// A line's box this near the view's edge (px at 100 %) may hold glyphs the edge cuts:
// an engine's box, a crop's above all, may stop short of the glyphs it read.
constexpr double kLineEdgeReachAt100 = 4.0;
// A bubble's glyphs stand this far (px at 100 %) inside its left and right
// edges: its rounded corners and tail lie outside.
constexpr double kBubbleInsetAt100 = 6.0;
// A stroke's core shows the body text's ink to within this many colour
// tolerances (its anti-aliased rim lies between ink and fill).
constexpr float kBodyInkTolerances = 4.0f;

float pixel_sum(const cv::Vec3b& p) { return float(p[0]) + p[1] + p[2]; }

// The channel sums of the row's pixels between the rect's ends.
std::vector<float> row_sums(const cv::Mat& bgr, int y, IRect r) {
  const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
  std::vector<float> sums;
  for (int x = r.x1; x < r.x2; ++x) sums.push_back(pixel_sum(row[x]));
  return sums;
}

}  // namespace

bool row_crosses_ink(const cv::Mat& bgr, int y, IRect r) {
  const std::vector<float> sums = row_sums(bgr, y, r);
  if (sums.empty()) return false;
  const auto [darkest, lightest] = std::minmax_element(sums.begin(), sums.end());
  return *lightest - *darkest > kInkSpreadOverTolerance * page_look().colour_tolerance();
}

int line_ink_height(const cv::Mat& bgr, IRect r) {
  int first = -1, last = -1;
  for (int y = std::max(0, r.y1); y < std::min(bgr.rows, r.y2); ++y)
    if (row_crosses_ink(bgr, y, r)) {
      if (first < 0) first = y;
      last = y;
    }
  return first < 0 ? 0 : last - first + 1;
}

bool view_edge_cuts_line(const cv::Mat& bgr, IRect box, int whole_ink_h) {
  if (bgr.empty() || box.x2 <= box.x1 || box.y2 <= box.y1) return false;
  const int reach = std::max(1, static_cast<int>(std::lround(page_look().px(kLineEdgeReachAt100))));
  const bool near_bottom = box.y2 > bgr.rows - reach, near_top = box.y1 < reach;
  if (!near_bottom && !near_top) return false;
  const int edge = near_bottom ? bgr.rows - 1 : 0;
  if (!row_crosses_ink(bgr, edge, box)) return false;
  return whole_ink_h <= 0 || line_ink_height(bgr, box) < whole_ink_h;
}

CutEdge view_edge_cutting(const cv::Mat& bgr, IRect rect) {
  if (rect.y1 <= kEdgeReach) return CutEdge::kTop;
  if (rect.y2 >= bgr.rows - kEdgeReach) return CutEdge::kBottom;
  return CutEdge::kNone;
}

namespace {

// A bubble's fill shows this far (px at 100 %) left and right of its lines:
// its padding, and beside a quote's author and quoted lines the quote's
// indent too.
constexpr double kBubbleFillReachAt100 = 28.0;

// A row shows a bubble where at least this many px (at 100 %) of it show
// the bubble's fill: beside a quote panel the fill shows in a strip of
// little more than this.
constexpr double kFillShownAt100 = 3.0;

// Does every row [y1, y2) show the bubble's `fill` across `cols`: at least
// kFillShownAt100 of its pixels (a gap between bubbles shows none; a quote
// panel has the fill beside it)?
bool rows_show_fill_in(const cv::Mat& bgr, int y1, int y2, ColumnSpan cols, const BgrF& fill, const PageLook& look) {
  const int needed = std::max(1, static_cast<int>(std::lround(look.px(kFillShownAt100))));
  for (int y = y1; y < y2; ++y) {
    const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
    int shown = 0;
    for (int x = cols.x1; x < cols.x2 && shown < needed; ++x)
      shown += look.same_colour(row[x][0], row[x][1], row[x][2], fill) ? 1 : 0;
    if (shown < needed) return false;
  }
  return true;
}

// A bubble's anti-aliased rim is this wide (px at 100 %); its fill shows
// inside it.
constexpr double kBubbleRimAt100 = 2.0;

// The bubble's fill beside the item's lines: on rows a quarter, half and
// three quarters down them (a tail's tip on one of them is outvoted), the
// pixels just inside the bubble's left edge (where a walk left from the
// lines meets the chat background; an item as wide as its bubble starts
// there), past its anti-aliased rim; at the view's left edge, the colour of
// the item's own rows.
BgrF fill_beside_lines(const cv::Mat& bgr, IRect local, const PageLook& look) {
  const BackgroundPixels on_background(look);
  const int y1 = std::max(0, local.y1), y2 = std::min(bgr.rows, local.y2);
  const int x1 = std::max(0, local.x1), x2 = std::min(bgr.cols, local.x2);
  const int rim = std::max(1, static_cast<int>(std::lround(look.px(kBubbleRimAt100))));
  std::vector<cv::Vec3b> inside;
  bool at_view_edge = false;
  for (int quarter = 1; quarter <= 3; ++quarter) {
    const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y1 + (y2 - y1) * quarter / 4);
    int edge = x1;
    while (edge > 0 && !on_background(row[edge - 1])) --edge;
    at_view_edge = at_view_edge || edge == 0;
    inside.insert(inside.end(), row + std::min(x2, edge + rim), row + std::min(x2, edge + 2 * rim));
  }
  if (at_view_edge || inside.empty()) {
    inside.clear();
    for (int r = y1; r < y2; ++r) {
      const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(r);
      inside.push_back(median_colour(std::vector<cv::Vec3b>(row + x1, row + x2)));
    }
  }
  return to_bgrf(median_colour(std::move(inside)));
}

// Does the bubble of `fill` holding `local` run on past the view's top or
// bottom edge (see bubble_cut_by_view_edge)?
CutEdge bubble_run_into_view_edge(const cv::Mat& bgr, IRect local, const BgrF& fill, const PageLook& look) {
  const int reach = static_cast<int>(std::lround(look.px(kBubbleFillReachAt100)));
  const ColumnSpan cols{std::max(0, local.x1 - reach), std::min(bgr.cols, local.x2 + reach)};
  const int top = std::clamp(local.y1, 0, bgr.rows), bottom = std::clamp(local.y2, 0, bgr.rows);
  if (cols.x2 <= cols.x1 || bottom <= top) return CutEdge::kNone;
  // A fill of the background's colour shows in the gaps between bubbles too.
  if (colour_gap(fill, look.background) <= look.colour_tolerance()) return CutEdge::kNone;
  if (rows_show_fill_in(bgr, 0, top + 1, cols, fill, look)) return CutEdge::kTop;
  if (rows_show_fill_in(bgr, bottom - 1, bgr.rows, cols, fill, look)) return CutEdge::kBottom;
  return CutEdge::kNone;
}

}  // namespace

bool rows_show_fill(const cv::Mat& bgr, int y1, int y2, int x1, int x2, const BgrF& fill) {
  if (bgr.empty()) return false;
  const ColumnSpan cols{std::max(0, x1), std::min(bgr.cols, x2)};
  if (cols.x2 <= cols.x1) return false;
  return rows_show_fill_in(bgr, std::max(0, y1), std::min(bgr.rows, y2), cols, fill, look_for(bgr));
}

CutBubble bubble_cut_by_view_edge(const cv::Mat& bgr, IRect local, bool own) {
  if (bgr.empty() || std::max(0, local.x1) >= std::min(bgr.cols, local.x2) ||
      std::max(0, local.y1) >= std::min(bgr.rows, local.y2))
    return {};
  const PageLook look = look_for(bgr);
  BgrF fill = fill_beside_lines(bgr, local, look);
  // Beside a quote's author line the walk may stop at a panel of the
  // background's colour: the look's fill of the item's side then stands in.
  const std::optional<BgrF>& side_fill = own ? look.own_fill : look.received_fill;
  if (colour_gap(fill, look.background) <= look.colour_tolerance() && side_fill) fill = *side_fill;
  return {bubble_run_into_view_edge(bgr, local, fill, look), fill};
}

bool is_picture_cut_by_view_edge(const cv::Mat& bgr, IRect rect) {
  const cv::Rect r =
      cv::Rect(rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1) & cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (r.width < kMinCutWidth || view_edge_cutting(bgr, IRect{r.x, r.y, r.x + r.width, r.y + r.height}) == CutEdge::kNone)
    return false;
  cv::Mat grey;
  cv::cvtColor(bgr(r), grey, cv::COLOR_BGR2GRAY);
  const cv::Mat dark = grey < kCutDarkGrey;
  return cv::countNonZero(dark) >= kCutDarkShare * static_cast<double>(grey.total());
}

namespace {

// Does the row show a pixel of the measured body text's ink between the
// rect's ends (a glyph's stroke, no fill or background)?
bool row_shows_body_ink(const cv::Mat& bgr, int y, IRect r) {
  const PageLook& look = page_look();
  if (!look.body_ink) return false;
  const float tolerance = kBodyInkTolerances * look.colour_tolerance();
  const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
  for (int x = r.x1; x < r.x2; ++x)
    if (colour_gap(row[x][0], row[x][1], row[x][2], *look.body_ink) <= tolerance) return true;
  return false;
}

}  // namespace

bool cut_sheet_shows_no_body_ink(const cv::Mat& bgr, IRect local, bool own) {
  if (bgr.empty() || !page_look().body_ink) return false;
  const IRect r{std::max(0, local.x1), std::max(0, local.y1), std::min(bgr.cols, local.x2),
                std::min(bgr.rows, local.y2)};
  if (r.x2 <= r.x1 || r.y2 <= r.y1) return false;
  const CutEdge edge = bubble_cut_by_view_edge(bgr, r, own).edge;
  if (edge == CutEdge::kNone) return false;
  // The rows from the cutting edge on that show the ink, one after the
  // other, are what is left of a line the edge cut (its descenders may
  // reach into the rect): no line a reader reads.
  int y1 = r.y1, y2 = r.y2;
  if (edge == CutEdge::kTop) {
    int y = 0;
    while (y < r.y2 && row_shows_body_ink(bgr, y, r)) ++y;
    y1 = std::max(y1, y);
  } else {
    int y = bgr.rows;
    while (y > r.y1 && row_shows_body_ink(bgr, y - 1, r)) --y;
    y2 = std::min(y2, y);
  }
  for (int y = y1; y < y2; ++y)
    if (row_shows_body_ink(bgr, y, r)) return false;
  return y1 < y2;
}

IRect rows_shown_whole(const cv::Mat& bgr, IRect rect) {
  if (bgr.empty()) return rect;
  const int inset = static_cast<int>(std::lround(page_look().px(kBubbleInsetAt100)));
  IRect inner{std::max(0, rect.x1 + inset), std::max(0, rect.y1), std::min(bgr.cols, rect.x2 - inset),
              std::min(bgr.rows, rect.y2)};
  if (inner.x2 <= inner.x1 || inner.y2 <= inner.y1) return rect;
  IRect out = rect;
  const bool cut_below = view_edge_cuts_line(bgr, {inner.x1, inner.y2 - 1, inner.x2, inner.y2}) &&
                         row_shows_body_ink(bgr, inner.y2 - 1, inner);
  const bool cut_above = view_edge_cuts_line(bgr, {inner.x1, inner.y1, inner.x2, inner.y1 + 1}) &&
                         row_shows_body_ink(bgr, inner.y1, inner);
  if (!cut_below && !cut_above) return rect;
  if (cut_below) {
    int y = inner.y2 - 1;
    while (y > inner.y1 && row_crosses_ink(bgr, y - 1, inner)) --y;
    out.y2 = y;
  }
  if (cut_above) {
    int y = inner.y1;
    while (y + 1 < out.y2 && row_crosses_ink(bgr, y + 1, inner)) ++y;
    out.y1 = y + 1;
  }
  if (out.y2 <= out.y1 || line_ink_height(bgr, {inner.x1, out.y1, inner.x2, out.y2}) == 0) return {rect.x1, rect.y1, rect.x1, rect.y1};
  return out;
}

Boxes drop_lines_cut_by_view(const Boxes& boxes, const cv::Mat& bgr) {
  if (bgr.empty()) return boxes;
  Boxes out;
  for (const OcrBox& b : boxes) {
    const IRect p = box_pixels(b);
    const IRect r{std::max(0, p.x1), std::max(0, p.y1), std::min(bgr.cols, p.x2), std::min(bgr.rows, p.y2)};
    if (!view_edge_cuts_line(bgr, r)) out.push_back(b);
  }
  return out;
}

}  // namespace kx::chatlens

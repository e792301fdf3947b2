#include "chatlens/pixels/view_edges.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "chatlens/core/page_look.hpp"
#include "chatlens/items/rects.hpp"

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

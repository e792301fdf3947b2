#include "chatlens/pixels/view_edges.hpp"

#include <opencv2/imgproc.hpp>

namespace kx::chatlens {
namespace {

constexpr int kEdgeReach = 1;        // px: a rect this close to the top or bottom edge is cut by it
constexpr int kMinCutWidth = 72;     // narrower strips may be a file card's icon or an avatar
// At least this share of a cut picture's rect is darker than a bubble's grey
// level (rows of text leave most of theirs background or bubble; a picture
// widened to its column still fills this much).
constexpr double kCutDarkShare = 0.3;
constexpr double kCutDarkGrey = 200.0;

}  // namespace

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

}  // namespace kx::chatlens

#include "chatlens/pixels/cut_play_mark.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/own_extent.hpp"
#include "chatlens/pixels/play_icon.hpp"
#include "chatlens/pixels/play_icon_gate.hpp"
#include "chatlens/pixels/view_edges.hpp"

namespace kx::chatlens {
namespace {

// The whole frame's heights tried, over the part that shows: the frame's
// centre well inside the part (the mark whole in it), at the edge, a
// little short of it and a little past it.
constexpr std::array<double, 5> kWholeOverShown = {1.2, 1.45, 1.7, 2.0, 2.4};
// Rows of the completing colour round the completed frame, so that no view
// edge cuts it again.
constexpr int kMargin = 4;
// Too low a part holds too little of a mark to tell it: below this share of
// its width, it is a strip along the edge.
constexpr double kMinShownShare = 0.12;
// The mark found stands where the client draws it, at the completed frame's
// centre: within these shares of its width across and of its height down
// (print or a photo's bright shapes stand anywhere).
constexpr double kCentreAcrossShare = 0.06, kCentreDownShare = 0.1;

cv::Scalar median_colour(const cv::Mat& part) {
  std::array<std::vector<uchar>, 3> channels;
  for (int y = 0; y < part.rows; ++y)
    for (int x = 0; x < part.cols; ++x) {
      const cv::Vec3b& p = part.at<cv::Vec3b>(y, x);
      for (int c = 0; c < 3; ++c) channels[c].push_back(p[c]);
    }
  cv::Scalar out;
  for (int c = 0; c < 3; ++c) {
    auto& v = channels[c];
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    out[c] = v[v.size() / 2];
  }
  return out;
}

// The columns [x1, x2) of the part that are its own, the background
// columns a block finder left beside the frame (where it cut the block at
// an avatar tile) taken off: the mark is looked for at the frame's centre.
std::pair<int, int> own_column_span(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  x1 = std::max(0, x1), x2 = std::min(bgr.cols, x2);
  if (x2 <= x1 || y2 <= y1 || !page_look().measured) return {x1, x2};
  const cv::Rect own = own_columns(bgr, page_look(), cv::Rect(x1, y1, x2 - x1, y2 - y1));
  return own.width > 0 ? std::pair{own.x, own.x + own.width} : std::pair{x1, x2};
}

}  // namespace

bool shows_play_mark_cut_by_view(const cv::Mat& bgr, IRect rect) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return false;
  const CutEdge edge = view_edge_cutting(bgr, rect);
  if (edge == CutEdge::kNone) return false;
  const int y1 = std::max(0, rect.y1), y2 = std::min(bgr.rows, rect.y2);
  const auto [x1, x2] = own_column_span(bgr, rect.x1, y1, rect.x2, y2);
  const int w = x2 - x1, shown = y2 - y1;
  if (w <= 0 || shown < kMinShownShare * w) return false;
  // A part edged all over (noise, dense texture) shows no mark, as a whole
  // thumbnail does not; the completing colour would hide its edges.
  if (looks_like_dense_texture(bgr, FRect{double(x1), double(y1), double(x2), double(y2)})) return false;
  const cv::Mat part = bgr(cv::Rect(x1, y1, w, shown));
  const cv::Scalar fill = median_colour(part);
  for (const double share : kWholeOverShown) {
    const int whole = static_cast<int>(shown * share);
    cv::Mat frame(whole + 2 * kMargin, w, CV_8UC3, fill);
    const int top = edge == CutEdge::kBottom ? kMargin : kMargin + whole - shown;
    part.copyTo(frame(cv::Rect(0, top, w, shown)));
    const FRect thumb{0.0, double(kMargin), double(w), double(kMargin + whole)};
    if (!shows_video_play_icon(frame, thumb)) continue;
    const auto centre = video_play_mark_centre(frame, thumb);
    if (centre && std::abs(centre->x - w / 2.0) <= kCentreAcrossShare * w &&
        std::abs(centre->y - (kMargin + whole / 2.0)) <= kCentreDownShare * whole)
      return true;
  }
  return false;
}

}  // namespace kx::chatlens

#include "chatlens/pixels/play_icon_gate.hpp"

#include <algorithm>

#include <opencv2/imgproc.hpp>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/pixels/play_icon.hpp"

namespace kx::chatlens {
namespace {

// Pictures and drawn chat content keep well under a seventh of their pixels
// on edges; random pixels put about a third there, and so does noise
// blurred until just before it stops looking like a picture at all.
constexpr double kMaxEdgeShare = 0.25;
constexpr int kBlurSide = 5;
constexpr double kCannyLow = 40, kCannyHigh = 80;  // the circle search's own edge thresholds

bool is_dense_texture(const cv::Mat& region) {
  cv::Mat grey, edges;
  cv::cvtColor(region, grey, cv::COLOR_BGR2GRAY);
  cv::GaussianBlur(grey, grey, cv::Size(kBlurSide, kBlurSide), 0);
  cv::Canny(grey, edges, kCannyLow, kCannyHigh);
  return cv::countNonZero(edges) >= kMaxEdgeShare * double(edges.total());
}

}  // namespace

bool looks_like_dense_texture(const cv::Mat& bgr, FRect rect) {
  if (bgr.empty()) return false;
  const int x1 = std::max(0, int(rect.x1)), y1 = std::max(0, int(rect.y1));
  const int x2 = std::min(bgr.cols, int(rect.x2)), y2 = std::min(bgr.rows, int(rect.y2));
  if (x2 <= x1 || y2 <= y1) return false;
  const cv::Mat region = bgr(cv::Rect(x1, y1, x2 - x1, y2 - y1));
  return detect_once<bool>("dense_texture", region, [&] { return is_dense_texture(region); });
}

bool shows_video_play_icon(const cv::Mat& bgr, FRect rect) {
  return !looks_like_dense_texture(bgr, rect) && rect_has_video_play_icon(bgr, rect);
}

}  // namespace kx::chatlens

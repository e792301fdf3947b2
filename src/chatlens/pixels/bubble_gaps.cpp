#include "chatlens/pixels/bubble_gaps.hpp"

#include <algorithm>
#include <tuple>

#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/core/image_checks.hpp"
#include "chatlens/pixels/bubble_rects.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinBandRows = 4;            // rows of background that part two bubbles
constexpr int kMinSharedWidth = 8;         // shared columns worth a look
constexpr int kColumnInset = 2;            // kept off the shared columns' ends
constexpr float kBackgroundTolerance = 12.f;  // summed channel difference still the background
constexpr double kMaxOffShare = 0.03;      // share of a background row's pixels off that colour
constexpr double kMaxBackgroundOnFill = 0.5;  // share of an item's pixels still the chat background
constexpr int kMinBackgroundColumns = 3;   // columns of background that end a bubble's row

// Is row y, from x1 to x2, the chat background?
bool is_background_row(const cv::Mat& bgr, int y, int x1, int x2, const BgrF& bg) {
  const auto* p = bgr.ptr<cv::Vec3b>(y);
  int off = 0;
  for (int x = x1; x < x2; ++x) off += background_distance(p[x][0], p[x][1], p[x][2], bg) > kBackgroundTolerance;
  return off <= kMaxOffShare * (x2 - x1);
}

}  // namespace

bool background_band_between(const cv::Mat& bgr, const PseudoItem& upper, const PseudoItem& lower, FPoint origin) {
  if (bgr.empty()) return false;
  require_bgr_image(bgr, "bgr");
  const IRect a = item_local_rect(upper, origin), b = item_local_rect(lower, origin);
  const int x1 = std::max({a.x1, b.x1, 0}) + kColumnInset;
  const int x2 = std::min({a.x2, b.x2, bgr.cols}) - kColumnInset;
  const int y1 = std::max(a.y2, 0), y2 = std::min(b.y1, bgr.rows);
  if (x2 - x1 < kMinSharedWidth || y2 - y1 < kMinBandRows) return false;
  const BgrF bg = chat_background(bgr);
  int run = 0;
  for (int y = y1; y < y2; ++y) {
    run = is_background_row(bgr, y, x1, x2, bg) ? run + 1 : 0;
    if (run >= kMinBandRows) return true;
  }
  return false;
}

bool item_lies_on_a_fill(const cv::Mat& bgr, const PseudoItem& item, FPoint origin) {
  if (bgr.empty()) return false;
  require_bgr_image(bgr, "bgr");
  const IRect r = item_local_rect(item, origin);
  const int x1 = std::max(r.x1, 0), x2 = std::min(r.x2, bgr.cols);
  const int y1 = std::max(r.y1, 0), y2 = std::min(r.y2, bgr.rows);
  if (x2 <= x1 || y2 <= y1) return false;
  const BgrF bg = chat_background(bgr);
  long on_background = 0;
  for (int y = y1; y < y2; ++y) {
    const auto* p = bgr.ptr<cv::Vec3b>(y);
    for (int x = x1; x < x2; ++x) on_background += background_distance(p[x][0], p[x][1], p[x][2], bg) <= kBackgroundTolerance;
  }
  return on_background < kMaxBackgroundOnFill * double(x2 - x1) * double(y2 - y1);
}

bool lower_item_in_a_bubble_of_its_own(const cv::Mat& bgr, const PseudoItem& upper, const PseudoItem& lower,
                                       FPoint origin) {
  return background_band_between(bgr, upper, lower, origin) && item_lies_on_a_fill(bgr, lower, origin);
}

std::optional<int> bubble_top_above(const cv::Mat& bgr, IRect line, int max_rise) {
  if (bgr.empty()) return std::nullopt;
  require_bgr_image(bgr, "bgr");
  const int x1 = std::max(line.x1, 0) + kColumnInset;
  const int x2 = std::min(line.x2, bgr.cols) - kColumnInset;
  if (x2 - x1 < kMinSharedWidth) return std::nullopt;
  const BgrF bg = chat_background(bgr);
  const int start = std::min(line.y1, bgr.rows) - 1;
  for (int y = start; y >= std::max(start - max_rise, 0); --y)
    if (is_background_row(bgr, y, x1, x2, bg)) return y + 1;
  return std::nullopt;
}

int bubble_right_end(const cv::Mat& bgr, int y, int x) {
  if (bgr.empty() || y < 0 || y >= bgr.rows || x < 0) return x;
  require_bgr_image(bgr, "bgr");
  const BgrF bg = chat_background(bgr);
  const auto* p = bgr.ptr<cv::Vec3b>(y);
  int run = 0;
  for (int c = x; c < bgr.cols; ++c) {
    run = background_distance(p[c][0], p[c][1], p[c][2], bg) <= kBackgroundTolerance ? run + 1 : 0;
    if (run >= kMinBackgroundColumns) return c - run + 1;
  }
  return bgr.cols;
}

}  // namespace kx::chatlens

#include "chatlens/pixels/own_extent.hpp"

#include <algorithm>

#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/bubble_fill.hpp"

namespace kx::chatlens {
namespace {

// Share of a background run's pixels that may lie off the background:
// noise, a JPEG ring, a stray pixel of anti-aliased ink.
constexpr double kMaxOffShare = 0.03;

// A near-background run: its pixels within this many colour tolerances of
// the background, all but this share of them, and their mean colour within
// one tolerance (a light panel of one grey near the background's is off by
// more; the ringing of a JPEG copy is not).
constexpr float kNearTolerances = 2.f;
constexpr double kMaxNearOffShare = 0.1;

cv::Rect column_of(cv::Rect block, int x) { return {x, block.y, 1, block.height}; }

// The run's pixels that show the background.
int background_pixels(const cv::Mat& bgr, const PageLook& look, cv::Rect line) {
  const BackgroundPixels background(look);
  int on = 0;
  for (int y = line.y; y < line.y + line.height; ++y) {
    const auto* p = bgr.ptr<cv::Vec3b>(y);
    for (int x = line.x; x < line.x + line.width; ++x) on += background(p[x]);
  }
  return on;
}

// Does the run show no background, but for the few pixels noise puts there?
bool is_solid_run(const cv::Mat& bgr, const PageLook& look, cv::Rect line) {
  return background_pixels(bgr, look, line) <= kMaxOffShare * line.area();
}

}  // namespace

bool is_background_run(const cv::Mat& bgr, const PageLook& look, cv::Rect line) {
  line &= cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (line.area() <= 0) return true;
  return line.area() - background_pixels(bgr, look, line) <= kMaxOffShare * line.area();
}

bool is_near_background_run(const cv::Mat& bgr, const PageLook& look, cv::Rect line) {
  line &= cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (line.area() <= 0) return true;
  if (!look.measured) return is_background_run(bgr, look, line);
  const float reach = kNearTolerances * look.colour_tolerance();
  int off = 0;
  for (int y = line.y; y < line.y + line.height; ++y) {
    const auto* p = bgr.ptr<cv::Vec3b>(y);
    for (int x = line.x; x < line.x + line.width; ++x) off += colour_gap(p[x][0], p[x][1], p[x][2], look.background) > reach;
  }
  return off <= kMaxNearOffShare * line.area() && mean_shows_background(bgr, line, look);
}

cv::Rect own_columns(const cv::Mat& bgr, const PageLook& look, cv::Rect block) {
  int x1 = block.x, x2 = block.x + block.width;
  while (x1 < x2 && is_background_run(bgr, look, column_of(block, x1))) ++x1;
  while (x2 > x1 && is_background_run(bgr, look, column_of(block, x2 - 1))) --x2;
  return {x1, block.y, x2 - x1, block.height};
}

cv::Rect grown_to_own_columns(const cv::Mat& bgr, const PageLook& look, cv::Rect block, int x_min, int x_max) {
  x_min = std::max(0, x_min);
  x_max = std::min(bgr.cols, x_max);
  int x1 = block.x, x2 = block.x + block.width;
  while (x1 > x_min && !is_background_run(bgr, look, column_of(block, x1 - 1))) --x1;
  while (x2 < x_max && !is_background_run(bgr, look, column_of(block, x2))) ++x2;
  return {x1, block.y, x2 - x1, block.height};
}

cv::Rect grown_to_own_rows(const cv::Mat& bgr, const PageLook& look, cv::Rect block, int max_h) {
  const auto row = [&](int y) { return cv::Rect(block.x, y, block.width, 1); };
  int y1 = block.y, y2 = block.y + block.height;
  while (y1 > 0 && y2 - y1 < max_h && !is_background_run(bgr, look, row(y1 - 1))) --y1;
  while (y2 < bgr.rows && y2 - y1 < max_h && !is_background_run(bgr, look, row(y2))) ++y2;
  return {block.x, y1, block.width, y2 - y1};
}

cv::Rect grown_to_solid_columns(const cv::Mat& bgr, const PageLook& look, cv::Rect block, int reach) {
  block &= cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (block.area() <= 0) return block;
  int x1 = block.x, x2 = block.x + block.width;
  const int left = std::max(0, x1 - reach), right = std::min(bgr.cols, x2 + reach);
  while (x1 > left && is_solid_run(bgr, look, column_of(block, x1 - 1))) --x1;
  while (x2 < right && is_solid_run(bgr, look, column_of(block, x2))) ++x2;
  return {x1, block.y, x2 - x1, block.height};
}

cv::Rect grown_to_solid_rows(const cv::Mat& bgr, const PageLook& look, cv::Rect block, int reach) {
  block &= cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (block.area() <= 0) return block;
  const auto row = [&](int y) { return cv::Rect(block.x, y, block.width, 1); };
  int y1 = block.y, y2 = block.y + block.height;
  const int top = std::max(0, y1 - reach), bottom = std::min(bgr.rows, y2 + reach);
  while (y1 > top && is_solid_run(bgr, look, row(y1 - 1))) --y1;
  while (y2 < bottom && is_solid_run(bgr, look, row(y2))) ++y2;
  return {block.x, y1, block.width, y2 - y1};
}

}  // namespace kx::chatlens

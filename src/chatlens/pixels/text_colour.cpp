#include "chatlens/pixels/text_colour.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace kx::chatlens {
namespace {

void require_bgr(const cv::Mat& bgr) {
  if (bgr.empty()) return;
  if (bgr.depth() != CV_8U || bgr.channels() < 3)
    throw std::invalid_argument("bgr must be an image of 8-bit channels with at least 3 channels (B, G, R)");
}

template <class Rule>
double text_pixel_share(const cv::Mat& bgr, int x1, int y1, int x2, int y2, Rule rule) {
  if (bgr.empty()) return 0.0;
  require_bgr(bgr);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, bgr.cols);
  y2 = std::min(y2, bgr.rows);
  if (x2 - x1 < 2 || y2 - y1 < 2) return 0.0;
  const int ch = bgr.channels();
  long text = 0, hits = 0;
  for (int y = y1; y < y2; ++y) {
    const unsigned char* px = bgr.ptr<unsigned char>(y) + static_cast<std::ptrdiff_t>(x1) * ch;
    for (int x = x1; x < x2; ++x, px += ch) {
      const double b = px[0], g = px[1], r = px[2];
      if (!is_nonwhite_text_pixel(b, g, r)) continue;
      ++text;
      if (rule(b, g, r)) ++hits;
    }
  }
  return text == 0 ? 0.0 : static_cast<double>(hits) / static_cast<double>(text);
}

}  // namespace

bool is_nonwhite_text_pixel(double b, double g, double r) { return r < 238 || g < 238 || b < 238; }

bool is_enterprise_at_orange_pixel(double b, double g, double r) {
  return r > 125 && g > 55 && b < 155 && r > g + 6 && r > b + 22 && r - b > 35;
}

bool is_bubble_body_gray_pixel(double b, double g, double r) {
  const double s = r + g + b;
  if (s > 680) return false;
  return std::fabs(r - g) < 38 && std::fabs(g - b) < 38 && s < 620;
}

double enterprise_at_color_ratio(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  return text_pixel_share(bgr, x1, y1, x2, y2, is_enterprise_at_orange_pixel);
}

double bubble_body_gray_ratio(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  return text_pixel_share(bgr, x1, y1, x2, y2, is_bubble_body_gray_pixel);
}

}  // namespace kx::chatlens

#include "chatlens/pixels/text_colour.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>

namespace kx::chatlens {
namespace {

void require_bgr(const cv::Mat& bgr) {
  if (bgr.empty()) return;
  if (bgr.depth() != CV_8U || bgr.channels() < 3)
    throw std::invalid_argument("bgr must be an image of 8-bit channels with at least 3 channels (B, G, R)");
}

// The pixel rules over any numbers: a screenshot's 8-bit values meet them
// as ints, which give the same answers as the floats a caller passes, faster.
template <class N>
bool nonwhite_text(N b, N g, N r) {
  return r < 238 || g < 238 || b < 238;
}

template <class N>
bool enterprise_orange(N b, N g, N r) {
  return r > 125 && g > 55 && b < 155 && r > g + 6 && r > b + 22 && r - b > 35;
}

template <class N>
bool body_gray(N b, N g, N r) {
  const N s = r + g + b;
  if (s > 680) return false;
  return std::abs(r - g) < 38 && std::abs(g - b) < 38 && s < 620;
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
      const int b = px[0], g = px[1], r = px[2];
      if (!nonwhite_text(b, g, r)) continue;
      ++text;
      if (rule(b, g, r)) ++hits;
    }
  }
  return text == 0 ? 0.0 : static_cast<double>(hits) / static_cast<double>(text);
}

}  // namespace

bool is_nonwhite_text_pixel(double b, double g, double r) { return nonwhite_text(b, g, r); }

bool is_enterprise_at_orange_pixel(double b, double g, double r) { return enterprise_orange(b, g, r); }

bool is_bubble_body_gray_pixel(double b, double g, double r) { return body_gray(b, g, r); }

double enterprise_at_color_ratio(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  return text_pixel_share(bgr, x1, y1, x2, y2, [](int b, int g, int r) { return enterprise_orange(b, g, r); });
}

double bubble_body_gray_ratio(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  return text_pixel_share(bgr, x1, y1, x2, y2, [](int b, int g, int r) { return body_gray(b, g, r); });
}

}  // namespace kx::chatlens

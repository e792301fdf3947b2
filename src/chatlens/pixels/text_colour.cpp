#include "chatlens/pixels/text_colour.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <stdexcept>

#include <opencv2/core/hal/intrin.hpp>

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

// Counts the text pixels of a row's `n` pixels of `ch` channels, and those
// of them that pass `rule`, from pixel `x` on.
template <class Rule>
void count_row_text(const unsigned char* px, int x, int n, int ch, long& text, long& hits, Rule rule) {
  for (px += static_cast<std::ptrdiff_t>(x) * ch; x < n; ++x, px += ch) {
    const int b = px[0], g = px[1], r = px[2];
    if (!nonwhite_text(b, g, r)) continue;
    ++text;
    if (rule(b, g, r)) ++hits;
  }
}

// The share of a rect's text pixels that pass `rule`; `count_row(px, n, ch,
// text, hits)` counts one row's pixels.
template <class CountRow>
double text_pixel_share_by_rows(const cv::Mat& bgr, int x1, int y1, int x2, int y2, CountRow count_row) {
  if (bgr.empty()) return 0.0;
  require_bgr(bgr);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, bgr.cols);
  y2 = std::min(y2, bgr.rows);
  if (x2 - x1 < 2 || y2 - y1 < 2) return 0.0;
  const int ch = bgr.channels();
  long text = 0, hits = 0;
  for (int y = y1; y < y2; ++y)
    count_row(bgr.ptr<unsigned char>(y) + static_cast<std::ptrdiff_t>(x1) * ch, x2 - x1, ch, text, hits);
  return text == 0 ? 0.0 : static_cast<double>(hits) / static_cast<double>(text);
}

template <class Rule>
double text_pixel_share(const cv::Mat& bgr, int x1, int y1, int x2, int y2, Rule rule) {
  return text_pixel_share_by_rows(bgr, x1, y1, x2, y2, [&](const unsigned char* px, int n, int ch, long& text, long& hits) {
    count_row_text(px, 0, n, ch, text, hits, rule);
  });
}

// count_row_text with body_gray for a row of three channels, sixteen pixels
// at once in the vector registers where they fill one (the channel sum in
// 16 bits, the rest in 8).
void count_row_body_gray(const unsigned char* px, int n, int ch, long& text, long& hits) {
  const auto rule = [](int b, int g, int r) { return body_gray(b, g, r); };
  int x = 0;
#if CV_SIMD128
  if (ch == 3) {
    constexpr int kLanes = 16;
    const auto all = [](int v) { return cv::v_setall_u8(static_cast<std::uint8_t>(v)); };
    const cv::v_uint8x16 one = all(1), white_from = all(238), spread = all(38);
    const cv::v_uint16x8 sum_limit = cv::v_setall_u16(620);
    for (; x + kLanes <= n; x += kLanes) {
      cv::v_uint8x16 b, g, r;
      cv::v_load_deinterleave(px + 3 * x, b, g, r);
      const cv::v_uint8x16 is_text = (white_from > r) | (white_from > g) | (white_from > b);
      cv::v_uint16x8 b0, b1, g0, g1, r0, r1;
      cv::v_expand(b, b0, b1);
      cv::v_expand(g, g0, g1);
      cv::v_expand(r, r0, r1);
      const cv::v_int16x8 dark_lo = cv::v_reinterpret_as_s16(sum_limit > (r0 + g0) + b0);
      const cv::v_int16x8 dark_hi = cv::v_reinterpret_as_s16(sum_limit > (r1 + g1) + b1);
      const cv::v_uint8x16 grey = cv::v_reinterpret_as_u8(cv::v_pack(dark_lo, dark_hi)) &
                                  (spread > cv::v_absdiff(r, g)) & (spread > cv::v_absdiff(g, b));
      text += static_cast<long>(cv::v_reduce_sum(is_text & one));
      hits += static_cast<long>(cv::v_reduce_sum(is_text & grey & one));
    }
  }
#endif
  count_row_text(px, x, n, ch, text, hits, rule);
}

}  // namespace

bool is_nonwhite_text_pixel(double b, double g, double r) { return nonwhite_text(b, g, r); }

bool is_enterprise_at_orange_pixel(double b, double g, double r) { return enterprise_orange(b, g, r); }

bool is_bubble_body_gray_pixel(double b, double g, double r) { return body_gray(b, g, r); }

double enterprise_at_color_ratio(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  return text_pixel_share(bgr, x1, y1, x2, y2, [](int b, int g, int r) { return enterprise_orange(b, g, r); });
}

double bubble_body_gray_ratio(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  return text_pixel_share_by_rows(bgr, x1, y1, x2, y2, count_row_body_gray);
}

}  // namespace kx::chatlens

#include "chatlens/flat/voice_readings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chatlens/pixels/background.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr int kFillTolerance = 6;           // per channel: the bubble's own fill
constexpr int kFillFromBackground = 10;     // per channel: a fill this far from the chat background
constexpr int kFillProbePx = 3;             // px right of the digits' box where the fill is read
constexpr double kWideBubbleLines = 2.5;    // line heights of fill right of the digits

// The icon read as brackets, dots or a blot before the seconds (") 35",
// "●9\"", "=9"), and as an opening bracket after them, a stray stroke
// with it ("6 (", "=6 (o"); the seconds' mark kept or lost.
const py::Regex& seconds_amid_icon() {
  static const py::Regex re(
      UR"re([\s=*"'”●◉·•・)）»》>]*(\d{1,2})\s*["'″”]?\s*(?:[(（《«<]\s*[=oOt·•●]?)?\s*)re");
  return re;
}

const py::Regex& bare_digits() {
  static const py::Regex re(UR"re(\s*\d{1,2}\s*)re");
  return re;
}

bool near(const cv::Vec3b& a, const cv::Vec3b& b, int tolerance) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])) > tolerance) return false;
  return true;
}

}  // namespace

std::optional<Text> flat_ocr_voice_seconds_beside_icon(TextView text) {
  if (bare_digits().fullmatch(text)) return std::nullopt;  // a reply "2", or a voice the bubble must tell
  if (auto m = seconds_amid_icon().fullmatch(text)) return m->group_or(1, U"");
  return std::nullopt;
}

bool flat_ocr_digits_in_wide_bubble(const cv::Mat& bgr, const OcrBox& b) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return false;
  const double h = b.y2 - b.y1;
  const int y = static_cast<int>(std::lround((b.y1 + b.y2) * 0.5));
  const int x0 = static_cast<int>(std::ceil(b.x2)) + kFillProbePx;
  if (h <= 0 || y < 0 || y >= bgr.rows || x0 < 0 || x0 >= bgr.cols) return false;
  const auto [bg_b, bg_g, bg_r] = estimate_chat_bg_bgr(bgr);
  const cv::Vec3b chat_bg(static_cast<uchar>(bg_b), static_cast<uchar>(bg_g), static_cast<uchar>(bg_r));
  const cv::Vec3b* row = bgr.ptr<cv::Vec3b>(y);
  const cv::Vec3b fill = row[x0];
  if (near(fill, chat_bg, kFillFromBackground)) return false;
  int x = x0;
  while (x < bgr.cols && near(row[x], fill, kFillTolerance)) ++x;
  return x - x0 >= kWideBubbleLines * h;
}

}  // namespace kx::chatlens

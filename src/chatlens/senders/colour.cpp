#include "chatlens/senders/colour.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "chatlens/text/text_forms.hpp"
#include "chatlens/senders/sender_lines.hpp"
#include "chatlens/setup/patterns.hpp"

namespace kx::chatlens {
namespace {

// Thresholds of the enterprise-line and enterprise-item decisions.
constexpr double kSuffixOrangeWithLowGrey = 0.18;
constexpr double kLowLineGrey = 0.28;
constexpr double kSuffixOrangeAlone = 0.25;
constexpr double kLineOrange = 0.28;
constexpr double kLineOrangeMaxGrey = 0.2;
// Thresholds of the grey body-text decision.
constexpr double kBodyLineGrey = 0.3;
constexpr double kBodyMaxSuffixOrange = 0.15;
// Growing a rect for the second body-background test.
constexpr double kGrowShare = 0.25;
constexpr int kMinGrow = 3;
constexpr double kGrownGreyBonus = 0.06;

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

IRect truncated(FRect r) {
  return {static_cast<int>(std::trunc(r.x1)), static_cast<int>(std::trunc(r.y1)),
          static_cast<int>(std::trunc(r.x2)), static_cast<int>(std::trunc(r.y2))};
}

double orange_over(const cv::Mat& bgr, IRect r) { return enterprise_at_color_ratio(bgr, r.x1, r.y1, r.x2, r.y2); }
double grey_over(const cv::Mat& bgr, IRect r) { return bubble_body_gray_ratio(bgr, r.x1, r.y1, r.x2, r.y2); }

double suffix_orange(const cv::Mat& bgr, const Boxes& line, TextView joined) {
  const auto suffix = at_suffix_local_rect(line, joined);
  return suffix ? orange_over(bgr, *suffix) : 0.0;
}

// The index of the first "@" when no external-contact marker starts there.
long enterprise_at_index(TextView t) {
  const long at = py::find(t, U"@");
  if (at < 0) return -1;
  if (k::WECHAT_AT_MARKER_RE.found_in(t.substr(static_cast<std::size_t>(at)))) return -1;
  return at;
}

double at_fraction(long at, std::size_t length) {
  return static_cast<double>(at) / static_cast<double>(std::max<std::size_t>(length, 1));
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

std::optional<IRect> at_suffix_local_rect(const Boxes& line, TextView joined) {
  const Text t = py::strip(joined);
  const long at = enterprise_at_index(t);
  if (at < 0) return std::nullopt;
  const FRect box = sender_line_bbox(line);
  if (box.x2 - box.x1 < 4) return std::nullopt;
  const double sx1 = box.x1 + (box.x2 - box.x1) * at_fraction(at, t.size());
  if (box.x2 - sx1 < 3) return std::nullopt;
  return truncated(FRect{sx1, box.y1, box.x2, box.y2});
}

bool line_has_enterprise_at_color(const cv::Mat& bgr, const Boxes& line, TextView joined) {
  if (bgr.empty() || line.empty()) return false;
  const IRect box = truncated(sender_line_bbox(line));
  const double line_orange = orange_over(bgr, box);
  const double line_grey = grey_over(bgr, box);
  const double suffix = suffix_orange(bgr, line, joined);
  if (suffix >= kSuffixOrangeWithLowGrey && line_grey < kLowLineGrey) return true;
  if (suffix >= kSuffixOrangeAlone) return true;
  return line_orange >= kLineOrange && line_grey < kLineOrangeMaxGrey;
}

bool line_looks_like_bubble_body_text(const cv::Mat& bgr, const Boxes& line, TextView joined) {
  if (bgr.empty() || line.empty() || !py::contains(joined, U"@")) return false;
  if (line_has_enterprise_at_color(bgr, line, joined)) return false;
  const double line_grey = grey_over(bgr, truncated(sender_line_bbox(line)));
  return line_grey >= kBodyLineGrey && suffix_orange(bgr, line, joined) < kBodyMaxSuffixOrange;
}

bool item_has_enterprise_at_color(const cv::Mat& bgr, const PseudoItem& it, FPoint origin) {
  if (bgr.empty()) return false;
  const Text name = stripped_name(it);
  const long at = enterprise_at_index(name);
  if (at < 0) return false;
  const int ox = static_cast<int>(std::trunc(origin.x));
  const int oy = static_cast<int>(std::trunc(origin.y));
  const IRect local{it.rect.x1 - ox, it.rect.y1 - oy, it.rect.x2 - ox, it.rect.y2 - oy};
  const double item_grey = grey_over(bgr, local);
  const double sx1 = local.x1 + (local.x2 - local.x1) * at_fraction(at, name.size());
  const double suffix = orange_over(bgr, IRect{static_cast<int>(std::trunc(sx1)), local.y1, local.x2, local.y2});
  if (suffix >= kSuffixOrangeWithLowGrey && item_grey < kLowLineGrey) return true;
  return suffix >= kSuffixOrangeAlone;
}


}  // namespace kx::chatlens

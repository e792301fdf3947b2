#include "chatlens/pixels/bubble_fill.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/pixels/colour_masks.hpp"
#include "chatlens/pixels/palette.hpp"

namespace kx::chatlens {
namespace {

constexpr float kUsualWhiteLead = 4.f;    // a received fill stands this much lighter than the background
constexpr int kUsualNeutralSpread = 8;    // max - min channel of a received (white or grey) fill
constexpr double kBackgroundRunAt100 = 3.0;  // px at 100 %: background this wide ends a bubble's row
// px at 100 %: a bubble's fill this wide frames a row (the padding beside a
// quote panel, which a lossy copy blurs on either side)
constexpr double kFramingFillRunAt100 = 2.0;
// Summed |b|+|g|+|r| within which a lossy copy's pixel shows a bubble's fill
// there, in the look's colour tolerances (as a text's bubble is read)
constexpr float kFramingFillTolerances = 8.f / 3.f;

bool usual_received(std::uint8_t b, std::uint8_t g, std::uint8_t r, const PageLook& look) {
  const int spread = std::max({b, g, r}) - std::min({b, g, r});
  const float light = (float(b) + g + r) / 3.f;
  return spread <= kUsualNeutralSpread && light > lightness(look.background) + kUsualWhiteLead;
}

bool usual_own(std::uint8_t b, std::uint8_t g, std::uint8_t r) { return is_sent_green(b, g, r) || is_sent_blue(b, g, r); }

constexpr float kBlendToleranceFactor = 4.f;  // of the colour tolerance: an edge pixel's distance off the blend line

constexpr int kStripRows = 256;  // rows measured at once: no per-pixel buffer of a whole large image is held

// The pixels that may show the client's usual received fill: neutral and
// lighter than the background (usual_received, a little wider for the
// rounding of its mean), 255 where they may.
cv::Mat usual_received_candidates(const cv::Mat& bgr, const PageLook& look) {
  cv::Mat ch[3];
  cv::split(bgr, ch);
  cv::Mat high, low, sum;
  cv::max(ch[0], ch[1], high);
  cv::max(high, ch[2], high);
  cv::min(ch[0], ch[1], low);
  cv::min(low, ch[2], low);
  cv::add(ch[0], ch[1], sum, cv::noArray(), CV_16U);
  cv::add(sum, ch[2], sum, cv::noArray(), CV_16U);
  const double least_sum = std::floor(3.0 * (lightness(look.background) + kUsualWhiteLead)) - 1.0;
  cv::Mat neutral = (high - low) <= kUsualNeutralSpread;
  return neutral & (sum >= least_sum);
}

// The pixels in the own bubbles' usual green or light blue, 255.
cv::Mat usual_own_mask(const cv::Mat& bgr) { return sent_green_mask(bgr) | sent_blue_mask(bgr); }

}  // namespace

cv::Mat near_colour_mask(const cv::Mat& bgr, const BgrF& c, float tolerance) {
  cv::Mat mask(bgr.size(), CV_8U), diff, summed;
  for (int y = 0; y < bgr.rows; y += kStripRows) {
    const cv::Range rows(y, std::min(bgr.rows, y + kStripRows));
    cv::absdiff(bgr.rowRange(rows), cv::Scalar(c.b, c.g, c.r), diff);
    cv::transform(diff, summed, cv::Matx13f(1.f, 1.f, 1.f));
    cv::Mat strip = mask.rowRange(rows);
    cv::compare(summed, cv::Scalar(std::min(254.f, tolerance)), strip, cv::CMP_LE);
  }
  return mask;
}

Fill fill_of(std::uint8_t b, std::uint8_t g, std::uint8_t r, const PageLook& look) {
  const float tolerance = look.colour_tolerance();  // PageLook::same_colour's, worked out once
  const auto same = [&](const BgrF& c) { return colour_gap(b, g, r, c) <= tolerance; };
  if (look.measured && same(look.background)) return Fill::kBackground;
  if (look.received_fill ? same(*look.received_fill) : usual_received(b, g, r, look)) return Fill::kReceived;
  if (look.own_fill ? same(*look.own_fill) : usual_own(b, g, r)) return Fill::kOwn;
  if (!look.measured && same(look.background)) return Fill::kBackground;
  return Fill::kNone;
}

double background_share(const cv::Mat& bgr, cv::Rect r, const PageLook& look) {
  r &= cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (r.area() <= 0) return 0.0;
  const BackgroundPixels on_background(look);
  int count = 0;
  for (int y = r.y; y < r.y + r.height; ++y) {
    const auto* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = r.x; x < r.x + r.width; ++x) count += on_background(row[x]) ? 1 : 0;
  }
  return static_cast<double>(count) / r.area();
}

double fill_share(const cv::Mat& bgr, cv::Rect r, const PageLook& look) {
  r &= cv::Rect(0, 0, bgr.cols, bgr.rows);
  if (r.area() <= 0) return 0.0;
  int count = 0;
  for (int y = r.y; y < r.y + r.height; ++y) {
    const auto* row = bgr.ptr<cv::Vec3b>(y);
    for (int x = r.x; x < r.x + r.width; ++x) count += fill_of(row[x], look) != Fill::kNone ? 1 : 0;
  }
  return static_cast<double>(count) / r.area();
}

bool is_fill_edge_blend(const cv::Vec3b& p, const BgrF& fill, const PageLook& look) {
  const BgrF& bg = look.background;
  const float db = bg.b - fill.b, dg = bg.g - fill.g, dr = bg.r - fill.r;
  const float length2 = db * db + dg * dg + dr * dr;
  if (length2 <= 0.f) return false;
  const float t = std::clamp(((p[0] - fill.b) * db + (p[1] - fill.g) * dg + (p[2] - fill.r) * dr) / length2, 0.f, 1.f);
  const BgrF on_line{fill.b + t * db, fill.g + t * dg, fill.r + t * dr};
  return colour_gap(p[0], p[1], p[2], on_line) <= kBlendToleranceFactor * look.colour_tolerance();
}

PageLook look_for(const cv::Mat& bgr) {
  const PageLook& in_force = page_look();
  if (in_force.measured || bgr.empty() || bgr.type() != CV_8UC3) return in_force;
  PageLook look;
  look.measured = true;
  measure_palette(bgr, look);
  return look;
}

Fill bubble_fill_left_of(const cv::Mat& bgr, int x, int row_y, const PageLook& look) {
  if (bgr.empty() || bgr.type() != CV_8UC3 || row_y < 0 || row_y >= bgr.rows) return Fill::kNone;
  const int run_needed = std::max(2, static_cast<int>(look.px(kBackgroundRunAt100)));
  const auto* row = bgr.ptr<cv::Vec3b>(row_y);
  Fill last = Fill::kNone;
  int run = 0;
  for (int c = std::min(x, bgr.cols - 1); c >= 0; --c) {
    const Fill f = fill_of(row[c], look);
    if (f == Fill::kBackground) {
      if (++run >= run_needed) return last;
      continue;
    }
    run = 0;
    if (f == Fill::kReceived || f == Fill::kOwn) last = f;
  }
  return Fill::kNone;
}

namespace {

// The bubble fill a pixel of a lossy copy shows: the measured received or
// own fill nearest to it, within `tolerance` and nearer than the chat
// background; the plain answer (fill_of) where the look measured neither.
Fill loose_bubble_fill(const cv::Vec3b& p, const PageLook& look, float tolerance) {
  if (!look.received_fill && !look.own_fill) return fill_of(p, look);
  const float to_background = colour_gap(p[0], p[1], p[2], look.background);
  const auto gap = [&](const std::optional<BgrF>& fill) {
    return fill ? colour_gap(p[0], p[1], p[2], *fill) : std::numeric_limits<float>::max();
  };
  const float to_received = gap(look.received_fill), to_own = gap(look.own_fill);
  const float nearest = std::min(to_received, to_own);
  if (nearest > tolerance || nearest >= to_background) return Fill::kNone;
  return to_own < to_received ? Fill::kOwn : Fill::kReceived;
}

// The first received or own fill along `row` from column `from` stepping by
// `step` that runs on for `run_needed` pixels (a stray pixel of either shows
// in a lossy copy's ringing round a glyph or a panel's corner); kNone at the
// view's edge.
Fill first_bubble_fill(const cv::Vec3b* row, int cols, int from, int step, int run_needed, const PageLook& look) {
  const float tolerance = kFramingFillTolerances * look.colour_tolerance();
  Fill last = Fill::kNone;
  int run = 0;
  for (int c = from; c >= 0 && c < cols; c += step) {
    const Fill f = loose_bubble_fill(row[c], look, tolerance);
    run = f == Fill::kNone ? 0 : (f == last ? run + 1 : 1);
    last = f;
    if (f != Fill::kNone && run >= run_needed) return f;
  }
  return Fill::kNone;
}

}  // namespace

Fill bubble_fill_framing_row(const cv::Mat& bgr, int x1, int x2, int row_y, const PageLook& look) {
  if (bgr.empty() || bgr.type() != CV_8UC3 || row_y < 0 || row_y >= bgr.rows || x2 <= x1) return Fill::kNone;
  const auto* row = bgr.ptr<cv::Vec3b>(row_y);
  const int run_needed = std::max(2, static_cast<int>(look.px(kFramingFillRunAt100)));
  const Fill left = first_bubble_fill(row, bgr.cols, std::min(x1, bgr.cols) - 1, -1, run_needed, look);
  const Fill right = first_bubble_fill(row, bgr.cols, std::max(x2, 0), 1, run_needed, look);
  return left == right ? left : Fill::kNone;
}

cv::Mat fill_mask(const cv::Mat& bgr, Fill fill, const PageLook& look) {
  const float tolerance = look.colour_tolerance();
  if (fill == Fill::kBackground) return near_colour_mask(bgr, look.background, tolerance);
  if (fill == Fill::kReceived && look.received_fill) return near_colour_mask(bgr, *look.received_fill, tolerance);
  if (fill == Fill::kOwn && look.own_fill) return near_colour_mask(bgr, *look.own_fill, tolerance);
  if (fill == Fill::kNone) return cv::Mat(bgr.size(), CV_8U, cv::Scalar(0));
  // The client's usual colour decides: fill_of is asked only where it can
  // say so.
  cv::Mat mask = fill == Fill::kReceived ? usual_received_candidates(bgr, look) : usual_own_mask(bgr);
  for (int y = 0; y < bgr.rows; ++y) {
    const auto* p = bgr.ptr<cv::Vec3b>(y);
    auto* out = mask.ptr<std::uint8_t>(y);
    for (int x = 0; x < bgr.cols; ++x)
      if (out[x] && fill_of(p[x], look) != fill) out[x] = 0;
  }
  return mask;
}

void clear_where_fill(cv::Mat& mask, const cv::Mat& bgr, Fill fill, const PageLook& look) {
  for (int y = 0; y < bgr.rows; y += kStripRows) {
    const cv::Range rows(y, std::min(bgr.rows, y + kStripRows));
    mask.rowRange(rows).setTo(0, fill_mask(bgr.rowRange(rows), fill, look));
  }
}

}  // namespace kx::chatlens

#include "chatlens/pixels/voice_wave.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/background.hpp"
#include "chatlens/pixels/bubble_fill.hpp"
#include "chatlens/pixels/colour_counts.hpp"
#include "chatlens/pixels/colour_masks.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMinLineHeightAt100 = 6;  // px at 100 %: a shorter line holds no label
constexpr int kFillTolerance = 10;       // per channel, from the bubble fill, on an unmeasured look
// A measured look's colour tolerances within which a pixel shows the fill:
// the fill around glyphs and the wave's arcs carries their anti-aliasing
// and, on a JPEG, their ringing.
constexpr double kFillTolerances = 3.0;
constexpr double kInkDarker = 60.0;      // luminance below the fill that counts as ink
constexpr char kWaveQuestion[] = "voice_wave";
constexpr double kMaxWalkLines = 24.0;   // from the label to the bubble's far edge at most, in line heights: the widest bubble
constexpr int kOutsideRun = 2;           // columns off the fill that end the bubble
constexpr double kGroupGapLines = 0.2;   // ink columns closer than this form one group
constexpr double kIconMaxWidthLines = 1.1;
constexpr double kIconMaxInsetLines = 1.2;  // from the bubble's edge
constexpr double kMaxBubbleHalfHeightLines = 3.0;
// A voice bubble is never narrower than this many line heights (the client
// draws the shortest about four wide); a bare number's bubble ("12", whose
// "1" stands apart like a wave icon) is about two.
constexpr double kMinBubbleWidthLines = 3.0;
// A rect this many line heights tall is a bubble around its line, not the line.
constexpr double kMinBubbleRectLines = 1.5;

using Bgr = cv::Vec3b;

double luminance(const Bgr& p) { return 0.114 * p[0] + 0.587 * p[1] + 0.299 * p[2]; }

// The colour met most often along row `y` between x1 and x2 (ties: the
// lower colour key); black on an empty span.
Bgr most_common_colour(const cv::Mat& bgr, int y, int x1, int x2) {
  return x2 > x1 ? most_frequent_colour(bgr(cv::Rect(x1, y, x2 - x1, 1))) : Bgr(0, 0, 0);
}

// The summed channel difference within which a pixel shows the bubble's
// fill: the measured look's tolerance, else a fixed one per channel.
int fill_tolerance() {
  const PageLook& look = page_look();
  return look.measured ? static_cast<int>(std::lround(kFillTolerances * look.colour_tolerance())) : 3 * kFillTolerance;
}

// The bubble's pixels as the walk sees them.
struct BubbleFill {
  const cv::Mat& bgr;
  Bgr fill;
  int probe_top, probe_bottom;  // rows just outside the text line
  int line_top, line_bottom;    // the text line's rows, bottom exclusive
  int tolerance = fill_tolerance();
  const PageLook& look = page_look();

  // The fill, and never the chat background (a near-white received fill
  // lies within the tolerance of a light background).
  bool fill_like(int x, int y) const {
    const Bgr& p = bgr.at<Bgr>(y, x);
    int gap = 0;
    for (int c = 0; c < 3; ++c) gap += std::abs(int(p[c]) - int(fill[c]));
    return gap <= tolerance && !(look.measured && is_background_pixel(p, look));
  }
  // Does the column between the line's rows show the fill on average: the
  // gap between the wave and the label, whose single pixels a JPEG copy's
  // noise can spread towards a near-white fill's background?
  bool column_shows_fill(int x) const {
    if (line_bottom <= line_top) return false;
    const BgrF mean = mean_colour(bgr, cv::Rect(x, line_top, 1, line_bottom - line_top));
    const float to_fill = colour_gap(mean, BgrF{float(fill[0]), float(fill[1]), float(fill[2])});
    return to_fill <= tolerance && (!look.measured || to_fill < colour_gap(mean, look.background));
  }
  bool ink_like(int x, int y) const { return luminance(bgr.at<Bgr>(y, x)) < luminance(fill) - kInkDarker; }
  // Off the bubble: both probe rows leave the fill without being ink.
  bool outside(int x) const {
    for (int y : {probe_top, probe_bottom})
      if (fill_like(x, y) || ink_like(x, y)) return false;
    return true;
  }
  bool has_ink(int x) const {
    for (int y = line_top; y < line_bottom; ++y)
      if (ink_like(x, y)) return true;
    return false;
  }
};

// The columns a bubble walk from `x` may reach: short of the measured
// avatar tiles on either side (a bubble's tail can touch its sender's tile,
// whose dark pixels would read as ink inside the bubble).
std::pair<int, int> walk_limits(const cv::Mat& bgr, int x) {
  const PageLook& look = page_look();
  int lo = 0, hi = bgr.cols - 1;
  if (look.left_avatars && x >= look.left_avatars->x2) lo = look.left_avatars->x2;
  if (look.right_avatars && x < look.right_avatars->x1) hi = look.right_avatars->x1 - 1;
  return {lo, hi};
}

// The last column of the bubble walking from `x` by `step`: the walk ends
// where two columns in a row lie off the fill, or at an avatar tile.
int bubble_edge(const BubbleFill& f, int x, int step, int max_steps) {
  const auto [lo, hi] = walk_limits(f.bgr, x);
  int edge = x, run = 0;
  for (int i = 1; i <= max_steps; ++i) {
    const int cx = x + step * i;
    if (cx < lo || cx > hi) break;
    if (f.outside(cx)) {
      if (++run >= kOutsideRun) break;
      continue;
    }
    run = 0;
    edge = cx;
  }
  return edge;
}

struct Span {
  int x1, x2;  // inclusive
};

// Runs of ink columns between left and right, joined over gaps under `gap`.
std::vector<Span> ink_groups(const BubbleFill& f, int left, int right, int gap) {
  std::vector<Span> groups;
  for (int x = left; x <= right; ++x) {
    if (!f.has_ink(x)) continue;
    if (!groups.empty() && x - groups.back().x2 <= gap) {
      groups.back().x2 = x;
    } else {
      groups.push_back({x, x});
    }
  }
  return groups;
}

// Is `icon` the wave: narrow, near the bubble's edge `edge_x`, with the
// text apart from it.
bool icon_shaped(const Span& icon, int edge_x, double line_h) {
  const int width = icon.x2 - icon.x1 + 1;
  const int inset = std::min(std::abs(icon.x1 - edge_x), std::abs(icon.x2 - edge_x));
  return width <= kIconMaxWidthLines * line_h && inset <= kIconMaxInsetLines * line_h;
}

// The fill's extent up and down column x from row y.
std::pair<int, int> fill_rows(const BubbleFill& f, int x, int y, int max_steps) {
  int top = y, bottom = y;
  while (top - 1 >= 0 && y - (top - 1) <= max_steps && f.fill_like(x, top - 1)) --top;
  while (bottom + 1 < f.bgr.rows && (bottom + 1) - y <= max_steps && f.fill_like(x, bottom + 1)) ++bottom;
  return {top, bottom};
}

// The line's height as the rule's unit: the measured height of a body
// line's box, or the line's own where that is taller (a box that takes in
// the wave's arcs); the line's own on an unmeasured look.
double line_unit(int line_h) {
  const PageLook& look = page_look();
  return look.measured ? std::max<double>(look.body_box_h, line_h) : line_h;
}

// The rows of a rect that hold ink, when the rect is a whole bubble or
// more (its top and bottom rows hold no ink against the fill of its middle
// row): the text line inside it.  None when the ink reaches the rect's edge.
std::optional<std::pair<int, int>> ink_rows_in_bubble(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  const int cy = (y1 + y2) / 2;
  BubbleFill f{bgr, most_common_colour(bgr, cy, x1, x2), y1, y2 - 1, y1, y2};
  int top = -1, bottom = -1;
  for (int y = y1; y < y2; ++y) {
    for (int x = x1; x < x2; ++x) {
      if (!f.ink_like(x, y)) continue;
      if (top < 0) top = y;
      bottom = y + 1;
      break;
    }
  }
  if (top <= y1 || bottom >= y2) return std::nullopt;
  return std::pair{top, bottom};
}

std::optional<VoiceBubble> wave_beside_line(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  const double h = line_unit(y2 - y1);
  const int probe_top = std::max(0, y1 - 1), probe_bottom = std::min(bgr.rows - 1, y2);
  BubbleFill f{bgr, most_common_colour(bgr, probe_top, x1, x2), probe_top, probe_bottom, y1, y2};
  const int cx = (x1 + x2) / 2;
  if (f.outside(cx)) return std::nullopt;
  const int max_steps = static_cast<int>(kMaxWalkLines * h);
  const int left = bubble_edge(f, cx, -1, max_steps), right = bubble_edge(f, cx, 1, max_steps);
  if (right + 1 - left < kMinBubbleWidthLines * h) return std::nullopt;
  const int gap = std::max(2, static_cast<int>(std::lround(kGroupGapLines * h)));
  const std::vector<Span> groups = ink_groups(f, left, right, gap);
  if (groups.size() < 2) return std::nullopt;
  // The icon sits at the avatar's end of the bubble: the first group on a
  // received bubble, the last on a sent one; the fill between it and the
  // label gives the bubble's height.
  int gap_x = -1;
  Span label{};
  const bool wave_on_left = icon_shaped(groups.front(), left, h);
  if (wave_on_left) {
    gap_x = (groups[0].x2 + groups[1].x1) / 2;
    label = {groups[1].x1, groups.back().x2};
  } else if (icon_shaped(groups.back(), right, h)) {
    gap_x = (groups[groups.size() - 2].x2 + groups.back().x1) / 2;
    label = {groups.front().x1, groups[groups.size() - 2].x2};
  }
  if (gap_x < 0 || !(f.fill_like(gap_x, (y1 + y2) / 2) || f.column_shows_fill(gap_x))) return std::nullopt;
  const auto [top, bottom] = fill_rows(f, gap_x, (y1 + y2) / 2, static_cast<int>(kMaxBubbleHalfHeightLines * h));
  return VoiceBubble{IRect{left, top, right + 1, bottom + 1}, IRect{label.x1, y1, label.x2 + 1, y2}, wave_on_left};
}

// The wave beside the line, or beside the ink of a whole bubble's rect
// (a voice item that already took its bubble's rect).
std::optional<VoiceBubble> find_voice_bubble(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  if (auto found = wave_beside_line(bgr, x1, y1, x2, y2)) return found;
  const auto rows = ink_rows_in_bubble(bgr, x1, y1, x2, y2);
  if (!rows || y2 - y1 < kMinBubbleRectLines * line_unit(rows->second - rows->first)) return std::nullopt;
  return wave_beside_line(bgr, x1, rows->first, x2, rows->second);
}

cv::Mat region(const cv::Mat& bgr, const IRect& r) { return bgr(cv::Rect(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1)); }

}  // namespace

std::optional<VoiceBubble> voice_bubble_with_wave(const cv::Mat& bgr, IRect line) {
  if (bgr.empty() || bgr.type() != CV_8UC3) return std::nullopt;
  const int x1 = std::max(0, line.x1), x2 = std::min(bgr.cols, line.x2);
  const int y1 = std::max(0, line.y1), y2 = std::min(bgr.rows, line.y2);
  if (y2 - y1 < page_look().px(kMinLineHeightAt100) || x2 - x1 < 2) return std::nullopt;
  return detect_once<std::optional<VoiceBubble>>(kWaveQuestion, region(bgr, IRect{x1, y1, x2, y2}),
                                                 [&] { return find_voice_bubble(bgr, x1, y1, x2, y2); });
}

}  // namespace kx::chatlens

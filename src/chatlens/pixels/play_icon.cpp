#include "chatlens/pixels/play_icon.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/pixels/play_triangle.hpp"
#include "chatlens/pixels/view_edges.hpp"

namespace kx::chatlens {
namespace {

constexpr int kMinThumbSide = 48;
constexpr double kInnerTop = 0.18, kInnerBottom = 0.82;   // share of the height kept
constexpr double kInnerLeft = 0.12, kInnerRight = 0.88;   // share of the width kept
constexpr double kMaxRadiusShare = 0.28, kMinRadiusShare = 0.06;
constexpr int kMinRadius = 5;
constexpr int kFirstThreshold = 14, kLastThreshold = 32, kThresholdStep = 2;
constexpr double kHoughDp = 1.1;
constexpr double kHoughCanny = 80;
constexpr double kMaxCentreOffsetShare = 0.22;
constexpr double kDiskShare = 0.75;
// The halves compared for the triangle's brightness lie inside this share of
// the radius: the triangle's tip reaches 0.55 of it, and on a small circle
// the white ring (2 px at 100 %) starts near 0.78, where a centre a pixel or
// two off would put the ring's arc into one half only.
constexpr double kHalvesShare = 0.62;
// A small mark, a few px across, has too few pixels for the halves to
// differ: the triangle's own shape tells its direction.  Its bright columns
// shorten from the base to the tip, so the bright pixels' centre of mass
// lies left of the middle of their span (a third of the span from the base,
// for a triangle; at the middle for a round or square glyph).
constexpr double kMinLeanShare = 0.08;   // of the span, middle to centre of mass
constexpr int kMinLeanPixels = 6;        // bright pixels that make a mark at all
// Too few pixels to differ is all the halves may say against the lean: a
// left half brighter by more than this many grey levels holds the mass of
// a bright shape, no mark pointing right (a glyph of a caption, the white
// outside a dark one).
constexpr double kMaxLeanCounterAsym = 5.0;
constexpr double kRingInner = 0.7, kRingOuter = 1.05;
constexpr int kMinHalfDiskPixels = 8;
constexpr int kPlayScore = 4;
// The play triangle in its disk: its box's middle about a fifth of the
// radius right of the centre, its height about 0.84 of the radius.
constexpr double kTriangleMaxOffset = 0.45;
constexpr double kTriangleMinHeight = 0.5, kTriangleMaxHeight = 1.2;
// A triangle alone, with no circle found round it, stands at the middle of
// an uncut thumbnail: its box's middle within this share of the width and
// of the height of the thumbnail's centre (a fifth of the disk's radius
// right of it, and the disk at most a third of the shorter side across).
constexpr double kLoneTriangleOffCentre = 0.08;
// The white triangle inside the circle: bright pixels covering a modest
// share of the disk, their centre of mass near the circle's centre.  The
// inside of a glyph on a white bubble is bright all over; a photo's bright
// spots lie anywhere.
constexpr int kMarkMinGrey = 200;
constexpr double kMarkMinShare = 0.04, kMarkMaxShare = 0.45;
constexpr double kMarkMaxOffset = 0.3;  // centre of mass to circle centre, in radii
// The triangle stays clear of the disk's rim: bright pixels in this band of
// radii (shares of r) are the background around a glyph, not a play mark.
constexpr double kRimBandInner = 0.6, kRimBandOuter = 0.72;
constexpr double kRimMaxBrightShare = 0.15;
// The white triangle stands well above its ground, the disk's median level
// (the mark covers under half the disk): by at least this many grey levels
// on average.  A fill just at the bright level (a light green bubble in a
// picture of a chat) shows specks a few levels above the rest.
constexpr double kMinMarkContrast = 40.0;

// The bright pixels' columns: their span and centre of mass.
struct BrightSpan {
  long n = 0;
  double sum = 0;
  int lo = 0, hi = -1;
  void add(int col) {
    if (n == 0 || col < lo) lo = col;
    if (n == 0 || col > hi) hi = col;
    sum += col;
    ++n;
  }
  // How far the centre of mass lies left of the span's middle, as a share
  // of the span: above 0 for a mark pointing right.
  double lean() const {
    if (n == 0 || hi <= lo) return 0.0;
    return ((lo + hi) / 2.0 - sum / n) / (hi - lo);
  }
};

struct Candidate {
  int score = 0;
  double d = 0, asym = 0, ring_e = 0, r = 0, p2 = 0, lean = 0;
  double x = 0, y = 0;  // centre in the inner region
};

struct Inner {
  cv::Mat grey, blur, edges;
  int cx = 0, cy = 0, s = 0, S = 0;
};

Inner inner_region(const cv::Mat& bgr, int x1, int y1, int bw, int bh) {
  const cv::Mat thumb = bgr(cv::Rect(x1, y1, bw, bh));
  const cv::Mat middle = thumb(cv::Range(int(bh * kInnerTop), int(bh * kInnerBottom)),
                               cv::Range(int(bw * kInnerLeft), int(bw * kInnerRight)));
  Inner in;
  cv::cvtColor(middle, in.grey, cv::COLOR_BGR2GRAY);
  cv::GaussianBlur(in.grey, in.blur, cv::Size(5, 5), 0);
  cv::Canny(in.blur, in.edges, 40, 120);
  in.cx = in.grey.cols / 2;
  in.cy = in.grey.rows / 2;
  in.s = std::min(in.grey.rows, in.grey.cols);
  in.S = std::max(in.grey.rows, in.grey.cols);
  return in;
}

// Measures one circle; nullopt when it is too far off centre or its disk
// holds too few pixels on either side of its centre column.
std::optional<Candidate> measure_circle(const Inner& in, double x, double y, double r, int p2) {
  Candidate c;
  c.d = std::abs(x - in.cx) + std::abs(y - in.cy);
  if (c.d > kMaxCentreOffsetShare * in.S) return std::nullopt;
  const double disk2 = (kDiskShare * r) * (kDiskShare * r);
  const double halves2 = (kHalvesShare * r) * (kHalvesShare * r);
  const double ring_lo = (kRingInner * r) * (kRingInner * r), ring_hi = (kRingOuter * r) * (kRingOuter * r);
  double left_sum = 0, right_sum = 0, ring_sum = 0;
  long left_n = 0, right_n = 0, disk_n = 0, ring_n = 0;
  BrightSpan bright;
  // Only pixels within the ring's outer radius count (the disk lies inside
  // it), so the walk covers the circle's bounding box, not the whole region.
  const double reach = std::sqrt(std::max(disk2, ring_hi));
  const int row0 = std::max(0, static_cast<int>(std::floor(y - reach)));
  const int row1 = std::min(in.grey.rows - 1, static_cast<int>(std::ceil(y + reach)));
  const int col0 = std::max(0, static_cast<int>(std::floor(x - reach)));
  const int col1 = std::min(in.grey.cols - 1, static_cast<int>(std::ceil(x + reach)));
  for (int row = row0; row <= row1; ++row) {
    const auto* g = in.grey.ptr<std::uint8_t>(row);
    const auto* e = in.edges.ptr<std::uint8_t>(row);
    for (int col = col0; col <= col1; ++col) {
      const double dist2 = (col - x) * (col - x) + (row - y) * (row - y);
      if (dist2 <= disk2) ++disk_n;
      if (dist2 <= halves2 && g[col] >= kMarkMinGrey) bright.add(col);
      if (dist2 <= halves2) {
        if (col < x - 1) { left_sum += g[col]; ++left_n; }
        if (col > x + 1) { right_sum += g[col]; ++right_n; }
      }
      if (ring_lo <= dist2 && dist2 <= ring_hi) { ring_sum += e[col]; ++ring_n; }
    }
  }
  if (disk_n == 0 || left_n < kMinHalfDiskPixels || right_n < kMinHalfDiskPixels) return std::nullopt;
  c.asym = right_sum / right_n - left_sum / left_n;
  c.ring_e = ring_n ? ring_sum / ring_n : 0.0;
  c.r = r;
  c.p2 = p2;
  c.x = x;
  c.y = y;
  c.lean = bright.lean();
  const bool points_right =
      c.lean >= kMinLeanShare && bright.n >= kMinLeanPixels && c.asym >= -kMaxLeanCounterAsym;
  c.score = (c.asym > 2.0 || points_right ? 2 : 0) + (c.asym > 5.0 || points_right ? 1 : 0) +
            (c.ring_e > 4.0 ? 1 : 0) + (r >= 0.08 * in.s ? 1 : 0);
  return c;
}

bool better(const Candidate& c, const std::optional<Candidate>& best) {
  return !best || c.score > best->score || (c.score == best->score && c.d < best->d);
}

struct PlayIconReading {
  int score = 0;
  PlayIconInfo info;
  bool mark = false;  // the bright triangle inside the circle
  FPoint centre;      // the circle's centre, in the screenshot's pixels
  // The triangle found on its own inside one of the circles the search
  // found, where no circle held its bright mark: a white disk's dark
  // triangle, a triangle on a disk near the frame's own tone.
  std::optional<FPoint> triangle;

  bool circle_mark() const { return score >= kPlayScore && mark; }
  bool shows_mark() const { return circle_mark() || triangle.has_value(); }
};

// The median of a histogram of grey levels holding `n` pixels.
int median_level(const std::array<long, 256>& histogram, long n) {
  long seen = 0;
  for (int level = 0; level < 256; ++level) {
    seen += histogram[static_cast<std::size_t>(level)];
    if (2 * seen >= n) return level;
  }
  return 255;
}

// Does the circle hold a bright mark near its centre, as the play triangle is?
bool holds_bright_centred_mark(const Inner& in, const Candidate& c) {
  const double disk2 = (kDiskShare * c.r) * (kDiskShare * c.r);
  const double rim_lo = (kRimBandInner * c.r) * (kRimBandInner * c.r);
  const double rim_hi = (kRimBandOuter * c.r) * (kRimBandOuter * c.r);
  long disk_n = 0, bright_n = 0, rim_n = 0, rim_bright_n = 0;
  double sum_x = 0, sum_y = 0, bright_sum = 0;
  std::array<long, 256> histogram{};
  for (int row = 0; row < in.grey.rows; ++row) {
    const auto* g = in.grey.ptr<std::uint8_t>(row);
    for (int col = 0; col < in.grey.cols; ++col) {
      const double dist2 = (col - c.x) * (col - c.x) + (row - c.y) * (row - c.y);
      if (dist2 > disk2) continue;
      const bool bright = g[col] >= kMarkMinGrey;
      ++disk_n;
      ++histogram[g[col]];
      if (dist2 >= rim_lo && dist2 <= rim_hi) {
        ++rim_n;
        rim_bright_n += bright;
      }
      if (!bright) continue;
      ++bright_n;
      bright_sum += g[col];
      sum_x += col;
      sum_y += row;
    }
  }
  if (disk_n == 0 || bright_n == 0) return false;
  const double share = static_cast<double>(bright_n) / disk_n;
  if (share < kMarkMinShare || share > kMarkMaxShare) return false;
  if (rim_n > 0 && static_cast<double>(rim_bright_n) / rim_n > kRimMaxBrightShare) return false;
  const double off = std::hypot(sum_x / bright_n - c.x, sum_y / bright_n - c.y);
  return off <= kMarkMaxOffset * c.r && bright_sum / bright_n - median_level(histogram, disk_n) >= kMinMarkContrast;
}

// The circles of one Hough pass, each with its votes, strongest first.
std::vector<cv::Vec4f> hough_circles(const Inner& in, int threshold, int r_min, int r_max) {
  std::vector<cv::Vec4f> circles;
  cv::HoughCircles(in.blur, circles, cv::HOUGH_GRADIENT, kHoughDp, std::max(20, in.grey.rows / 2), kHoughCanny,
                   threshold, r_min, r_max);
  return circles;
}

// Can a pass at `threshold` still find a circle, after a pass at a lower one
// found `circles`?  A pass keeps the circles whose votes exceed its
// threshold, so a higher one keeps a subset of the candidates of a lower
// one: none when the lower pass found none, or when no candidate has more
// votes than the threshold (the strongest candidate always survives the
// overlap check, so its votes are the highest of them all).
bool later_pass_can_find(const std::vector<cv::Vec4f>& circles, int threshold) {
  constexpr int kVotes = 3;  // (x, y, r, votes)
  return std::any_of(circles.begin(), circles.end(), [&](const cv::Vec4f& c) { return c[kVotes] > threshold; });
}

// A circle of the search, in the screenshot's pixels.
struct Circle {
  double x = 0, y = 0, r = 0;
};

// Does the triangle lie inside one of the circles as the play triangle
// lies in its disk: its box's middle a little right of the centre, its
// height most of the radius?
bool sits_in_a_circle(const PlayTriangle& t, const std::vector<Circle>& circles) {
  return std::any_of(circles.begin(), circles.end(), [&](const Circle& c) {
    const double off = std::hypot(t.middle.x - c.x, t.middle.y - c.y);
    return off <= kTriangleMaxOffset * c.r && t.height >= kTriangleMinHeight * c.r &&
           t.height <= kTriangleMaxHeight * c.r;
  });
}

PlayIconReading read_thumbnail(const cv::Mat& bgr, int x1, int y1, int bw, int bh) {
  const Inner in = inner_region(bgr, x1, y1, bw, bh);
  const int r_max = int(in.s * kMaxRadiusShare), r_min = std::max(kMinRadius, int(in.s * kMinRadiusShare));
  const double ox = x1 + static_cast<int>(bw * kInnerLeft), oy = y1 + static_cast<int>(bh * kInnerTop);
  std::optional<Candidate> best;
  std::vector<Circle> found;
  for (int p2 = kFirstThreshold; p2 <= kLastThreshold; p2 += kThresholdStep) {
    const std::vector<cv::Vec4f> circles = hough_circles(in, p2, r_min, r_max);
    for (const auto& circle : circles) {
      found.push_back({ox + circle[0], oy + circle[1], circle[2]});
      const auto c = measure_circle(in, circle[0], circle[1], circle[2], p2);
      if (c && better(*c, best)) best = c;
    }
    if (!later_pass_can_find(circles, p2 + kThresholdStep)) break;
  }
  PlayIconReading reading;
  if (best) {
    const Candidate& c = *best;
    reading.score = c.score;
    reading.info = {{"d", c.d}, {"asym", c.asym}, {"ring_e", c.ring_e}, {"r", c.r}, {"p2", c.p2}, {"lean", c.lean}};
    reading.mark = holds_bright_centred_mark(in, c);
    reading.centre = {ox + c.x, oy + c.y};
  }
  if (reading.circle_mark()) return reading;
  // A triangle alone on its disk tells the mark where the search finds no
  // circle round it: a disk near the frame's own tone (a white disk on a
  // light page, a dark one on a dark frame) leaves its rim faint, and where
  // the view's edge cuts the thumbnail its disk may lie outside the search's
  // region.
  const auto triangles = find_play_triangles(bgr, FRect{double(x1), double(y1), double(x1 + bw), double(y1 + bh)});
  if (triangles.empty()) return reading;
  const bool cut = view_edge_cutting(bgr, IRect{x1, y1, x1 + bw, y1 + bh}) != CutEdge::kNone;
  for (const PlayTriangle& t : triangles) {
    const bool centred = std::abs(t.middle.x - (x1 + bw / 2.0)) <= kLoneTriangleOffCentre * bw &&
                         std::abs(t.middle.y - (y1 + bh / 2.0)) <= kLoneTriangleOffCentre * bh;
    if (sits_in_a_circle(t, found) || (!t.faint && t.alone && (cut || centred))) {
      reading.triangle = t.middle;
      break;
    }
  }
  return reading;
}

// A thumbnail asked about again within an analysis answers from memory.
PlayIconReading read_play_icon(const cv::Mat& bgr, FRect rect) {
  if (bgr.empty()) return {};
  const int x1 = std::max(0, int(rect.x1)), y1 = std::max(0, int(rect.y1));
  const int x2 = std::min(bgr.cols, int(rect.x2)), y2 = std::min(bgr.rows, int(rect.y2));
  const int bw = x2 - x1, bh = y2 - y1;
  if (bw < kMinThumbSide || bh < kMinThumbSide) return {};
  return detect_once<PlayIconReading>("video_play_icon", bgr(cv::Rect(x1, y1, bw, bh)),
                                      [&] { return read_thumbnail(bgr, x1, y1, bw, bh); });
}

}  // namespace

std::pair<int, PlayIconInfo> video_play_icon_score(const cv::Mat& bgr, FRect rect) {
  PlayIconReading r = read_play_icon(bgr, rect);
  return {r.score, std::move(r.info)};
}

// A play mark needs, beyond the circle's score, the bright triangle inside
// it; or the play triangle itself, found without a circle.
bool rect_has_video_play_icon(const cv::Mat& bgr, FRect rect) { return read_play_icon(bgr, rect).shows_mark(); }

std::optional<FPoint> video_play_mark_centre(const cv::Mat& bgr, FRect rect) {
  const PlayIconReading r = read_play_icon(bgr, rect);
  if (r.circle_mark()) return r.centre;
  return r.triangle;
}

}  // namespace kx::chatlens

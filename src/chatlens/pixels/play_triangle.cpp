#include "chatlens/pixels/play_triangle.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "chatlens/core/page_look.hpp"
#include "chatlens/pixels/view_edges.hpp"

namespace kx::chatlens {
namespace {

// The client draws the mark at the thumbnail's centre: its triangle lies in
// the middle of the frame, within this share of the width and of the
// height on either side of the centre.
constexpr double kZoneShare = 0.3;
// The levels a drawn mark keeps: a white triangle (a JPEG copy's white
// too), pure white where a light frame comes near it, white alone where
// the frame is all but white itself, and a dark one.
constexpr int kWhiteMarkMinGrey = 200;
constexpr int kPureWhiteMinGrey = 235;
constexpr int kWhiteOnlyMinGrey = 250;
constexpr int kDarkMarkMaxGrey = 100;
// A solid triangle with its base upright on the left and its tip on the
// right: half its box filled, a little higher than wide, its columns
// shortening from the base to the tip (the mass a third of the way from
// the base), its rows balanced about its middle.
constexpr double kMinFill = 0.38, kMaxFill = 0.66;
constexpr double kMinAspect = 0.95, kMaxAspect = 1.8;  // height over width
constexpr double kMinLean = 0.2, kMaxLean = 0.45;      // the mass's column, as a share of the width
constexpr double kMaxRowOffset = 0.12;                 // the mass's row off the middle, share of the height
constexpr double kMinTaper = 1.6;                      // the base's columns over the tip's, in height
constexpr double kBaseSpan[2] = {0.1, 0.35}, kTipSpan[2] = {0.65, 0.9};  // shares of the width
constexpr double kMinBaseShare = 0.6;  // the tallest column, a share of the height, stands in the left part
constexpr double kBasePartShare = 0.4;
// Sizes: the triangle's height at least this share of a line's glyph
// height (the counter of a glyph, the white inside its strokes, stays
// below it), at most this share of the thumbnail's shorter side.
constexpr double kMinHeightGlyphShare = 0.45;
constexpr double kMaxHeightShare = 0.6;
// The triangle stands out from the pixels round it by this many grey levels;
// a white one on a light frame by fewer where a soft shadow rims it: the
// band round its edge darker than the frame beyond the band.
constexpr double kMinContrast = 70.0;
constexpr double kMinRimmedContrast = 30.0;
constexpr double kMinRimDrop = 12.0;     // grey levels from the frame beyond down to the band
constexpr double kEdgeBandShare = 0.15;  // of the triangle's height, the band round its edge
constexpr int kBeyondBands = 2;          // the frame beyond: this many bands further out
constexpr int kMinSurround = 2;
// A triangle's disk leaves this share of its height clear round it.
constexpr double kClearShare = 0.3;

struct Zone {
  cv::Mat grey;
  int x0 = 0, y0 = 0;  // the zone's corner in the screenshot
  int min_side = 0;    // the thumbnail's shorter side
};

// The middle of the thumbnail; towards the view's edge where it cuts the
// thumbnail, whose middle then lies beyond the middle of what shows.
Zone middle_zone(const cv::Mat& bgr, int x1, int y1, int x2, int y2) {
  const int w = x2 - x1, h = y2 - y1;
  const int zx1 = x1 + static_cast<int>(w * (0.5 - kZoneShare)), zx2 = x1 + static_cast<int>(w * (0.5 + kZoneShare));
  int zy1 = y1 + static_cast<int>(h * (0.5 - kZoneShare)), zy2 = y1 + static_cast<int>(h * (0.5 + kZoneShare));
  const CutEdge cut = view_edge_cutting(bgr, IRect{x1, y1, x2, y2});
  if (cut == CutEdge::kTop) zy1 = y1;
  if (cut == CutEdge::kBottom) zy2 = y2;
  Zone z;
  cv::cvtColor(bgr(cv::Rect(zx1, zy1, zx2 - zx1, zy2 - zy1)), z.grey, cv::COLOR_BGR2GRAY);
  z.x0 = zx1;
  z.y0 = zy1;
  z.min_side = std::min(w, h);
  return z;
}

// The mean height of the component's columns within [lo, hi) shares of its box's width.
double mean_column_height(const std::vector<int>& heights, const double span[2]) {
  const int n = static_cast<int>(heights.size());
  const int lo = static_cast<int>(n * span[0]), hi = std::max(lo + 1, static_cast<int>(n * span[1]));
  double sum = 0;
  int count = 0;
  for (int i = lo; i < std::min(hi, n); ++i, ++count) sum += heights[i];
  return count ? sum / count : 0.0;
}

// Is the shape (the non-zero pixels of `shape`, a mask of its box) a
// triangle pointing right?
bool is_right_triangle_shape(const cv::Mat& shape) {
  const cv::Rect box(0, 0, shape.cols, shape.rows);
  const long area = cv::countNonZero(shape);
  const double fill = static_cast<double>(area) / (static_cast<double>(box.width) * box.height);
  if (area == 0 || fill < kMinFill || fill > kMaxFill) return false;
  const double aspect = static_cast<double>(box.height) / box.width;
  if (aspect < kMinAspect || aspect > kMaxAspect) return false;
  std::vector<int> heights(box.width, 0);
  double sum_x = 0, sum_y = 0;
  for (int row = 0; row < box.height; ++row) {
    const auto* m = shape.ptr<std::uint8_t>(row);
    for (int col = 0; col < box.width; ++col) {
      if (m[col] == 0) continue;
      ++heights[col];
      sum_x += col;
      sum_y += row;
    }
  }
  const double lean = (sum_x / area) / std::max(1, box.width - 1);
  if (lean < kMinLean || lean > kMaxLean) return false;
  const double row_off = std::abs((sum_y / area) / std::max(1, box.height - 1) - 0.5);
  if (row_off > kMaxRowOffset) return false;
  if (mean_column_height(heights, kBaseSpan) < kMinTaper * std::max(1.0, mean_column_height(heights, kTipSpan)))
    return false;
  const auto tallest = std::max_element(heights.begin(), heights.end());
  return *tallest >= kMinBaseShare * box.height && (tallest - heights.begin()) <= kBasePartShare * box.width;
}

// The component's pixels with the holes it encloses filled: the shape a
// triangle drawn in outline encloses, as a solid one covers it.
cv::Mat with_holes_filled(const cv::Mat& component) {
  cv::Mat framed;
  cv::copyMakeBorder(component, framed, 1, 1, 1, 1, cv::BORDER_CONSTANT, 0);
  cv::Mat outside = framed.clone();
  cv::floodFill(outside, cv::Point(0, 0), 255);
  const cv::Mat holes = ~outside;
  return (framed | holes)(cv::Rect(1, 1, component.cols, component.rows));
}

cv::Mat dilated(const cv::Mat& mask, int by) {
  cv::Mat out;
  cv::dilate(mask, out, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * by + 1, 2 * by + 1)));
  return out;
}

// The grey levels of a component and round it: its own pixels, the band
// right round its edge (the disk, the frame or the soft line or shadow
// drawn round it) and the frame beyond that band.
struct Surround {
  double own = 0, band = 0, beyond = 0;
  bool measured = false;

  double contrast() const { return std::abs(own - band); }
  // A white mark's soft shadow: the band darker than the frame beyond it.
  bool rimmed() const { return beyond - band >= kMinRimDrop; }
};

// `box` bounds the component, `shape` is the component with its holes
// filled, in that box.
Surround surround_of(const Zone& z, const cv::Mat& labels, int label, const cv::Rect& box, const cv::Mat& shape) {
  const int pad = std::max(kMinSurround, static_cast<int>(std::lround(box.height * kEdgeBandShare)));
  const int outer = pad * (1 + kBeyondBands);
  const cv::Rect grown = cv::Rect(box.x - outer, box.y - outer, box.width + 2 * outer, box.height + 2 * outer) &
                         cv::Rect(0, 0, z.grey.cols, z.grey.rows);
  const cv::Mat component = labels(grown) == label;
  cv::Mat filled = cv::Mat::zeros(grown.size(), CV_8U);
  shape.copyTo(filled(cv::Rect(box.x - grown.x, box.y - grown.y, box.width, box.height)));
  const cv::Mat reach = dilated(filled, pad);
  const cv::Mat band = reach & ~filled;
  const cv::Mat beyond = dilated(filled, outer) & ~reach;
  Surround s;
  if (cv::countNonZero(band) == 0 || cv::countNonZero(beyond) == 0) return s;
  const cv::Mat grey = z.grey(grown);
  s.own = cv::mean(grey, component)[0];
  s.band = cv::mean(grey, band)[0];
  s.beyond = cv::mean(grey, beyond)[0];
  s.measured = true;
  return s;
}

// Does no other pixel of the mask lie within `share` of the component's
// height round it?  A triangle sits alone on its disk; a glyph of a line of
// text has the next glyph's strokes beside it.
bool stands_alone(const cv::Mat& labels, int label, const cv::Rect& box, const cv::Mat& mask, double share) {
  const int pad = std::max(kMinSurround, static_cast<int>(std::lround(box.height * share)));
  const cv::Rect grown = cv::Rect(box.x - pad, box.y - pad, box.width + 2 * pad, box.height + 2 * pad) &
                         cv::Rect(0, 0, labels.cols, labels.rows);
  const cv::Mat component = labels(grown) == label;
  cv::Mat reach;
  cv::dilate(component, reach, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2 * pad + 1, 2 * pad + 1)));
  return cv::countNonZero(reach & mask(grown) & ~component) == 0;
}

// The triangles among the components of one level's mask, added to `out`;
// `alone_required`: standing alone, as a dark triangle on its white disk does.
void triangles_in_mask(const Zone& z, const cv::Mat& mask, bool alone_required, std::vector<PlayTriangle>& out) {
  cv::Mat labels, stats, centroids;
  // Pixels joined by their sides only: a thin edge drawn round the triangle
  // (its steps touching corner to corner) keeps it apart from a light frame.
  const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 4, CV_32S);
  const double min_h = kMinHeightGlyphShare * page_look().glyph_unit();
  const double max_h = kMaxHeightShare * z.min_side;
  for (int label = 1; label < n; ++label) {
    const cv::Rect box(stats.at<int>(label, cv::CC_STAT_LEFT), stats.at<int>(label, cv::CC_STAT_TOP),
                       stats.at<int>(label, cv::CC_STAT_WIDTH), stats.at<int>(label, cv::CC_STAT_HEIGHT));
    if (box.height < min_h || box.height > max_h) continue;
    // A component touching the zone's edge runs on beyond it: no mark.
    if (box.x == 0 || box.y == 0 || box.x + box.width >= z.grey.cols || box.y + box.height >= z.grey.rows) continue;
    const cv::Mat shape = with_holes_filled(labels(box) == label);
    if (!is_right_triangle_shape(shape)) continue;
    const Surround round = surround_of(z, labels, label, box, shape);
    if (!round.measured) continue;
    const bool clear = stands_alone(labels, label, box, mask, kClearShare);
    // It stands out from what lies right round it; a white one on a light
    // frame by less where its shadow rims it or nothing of its level lies
    // near it.
    const bool strong = round.contrast() >= kMinContrast;
    const bool lighter = round.own - round.band >= kMinRimmedContrast && (round.rimmed() || clear);
    // Lighter than its band but by less, with no rim or clearance to show
    // it: a faint one, a mark only inside a circle round it.
    const bool faint = !strong && !lighter;
    if (faint && round.own - round.band < kMinRimmedContrast) continue;
    // Alone on its disk, or a white one rimmed all round by a band far
    // darker than it, as a white triangle's soft shadow on a white page.
    const bool shadowed = (strong || round.rimmed()) && round.own - round.band >= kMinRimmedContrast &&
                          stands_alone(labels, label, box, mask, kEdgeBandShare);
    const bool alone = clear || shadowed;
    if (alone_required && !alone) continue;
    out.push_back(
        {{z.x0 + box.x + box.width * 0.5, z.y0 + box.y + box.height * 0.5}, double(box.height), alone, faint});
  }
}

}  // namespace

std::vector<PlayTriangle> find_play_triangles(const cv::Mat& bgr, FRect rect) {
  std::vector<PlayTriangle> out;
  if (bgr.empty()) return out;
  const int x1 = std::max(0, static_cast<int>(rect.x1)), y1 = std::max(0, static_cast<int>(rect.y1));
  const int x2 = std::min(bgr.cols, static_cast<int>(rect.x2)), y2 = std::min(bgr.rows, static_cast<int>(rect.y2));
  if (x2 - x1 < 4 || y2 - y1 < 4) return out;
  const Zone z = middle_zone(bgr, x1, y1, x2, y2);
  if (z.grey.empty()) return out;
  // A white triangle at one level may stand alone at a higher one, where
  // the light frame round it drops out of the mask.
  cv::Mat mask;
  for (const int level : std::array{kWhiteMarkMinGrey, kPureWhiteMinGrey, kWhiteOnlyMinGrey}) {
    cv::threshold(z.grey, mask, level - 1, 255, cv::THRESH_BINARY);
    triangles_in_mask(z, mask, false, out);
  }
  cv::threshold(z.grey, mask, kDarkMarkMaxGrey, 255, cv::THRESH_BINARY_INV);
  triangles_in_mask(z, mask, true, out);
  return out;
}

}  // namespace kx::chatlens

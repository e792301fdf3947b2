#include "chatlens/pixels/faint_frames.hpp"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/pixels/bubble_fill.hpp"

namespace kx::chatlens {
namespace {

// The least step (summed over the channels) that a faint ground stands off
// the background once averaged: a level or so on each channel.
constexpr float kMinFaintStep = 2.f;
// The cell the screenshot is averaged over, in px at 100 %: its mean
// settles the noise by the cell's side.
constexpr double kMeanWindowAt100 = 3.0;
// The opening that leaves a ground and drops the anti-aliased rims of ink
// and of bubbles, which pass through the faint band of colours too.
constexpr double kOpeningAt100 = 4.0;
// The smallest frame's sides, in px at 100 %.
constexpr double kMinSideAt100 = 40.0;
// The most a faint ground stands off the background, in colour
// tolerances: a panel further off is a bubble's fill or a picture's own.
constexpr float kMaxGroundTolerances = 2.f;
// A frame's ground: at least this share of it; ground and content over it:
// all of it but this share (its rounded corners).
constexpr double kMinGroundShare = 0.15;
constexpr double kMaxBackgroundShare = 0.06;
// Along each side: the ground reaches the frame's edge on this share of
// the line just inside it, on all sides but one (where the content or a
// neighbour's rim may meet the edge), and no more than that share of the
// line just outside is ground on any side.
constexpr double kMinEdgeGroundShare = 0.5;
constexpr int kMinGroundSides = 3;
constexpr double kMaxOutsideGroundShare = 0.2;
// The line just outside each side but one (where a nickname row may
// stand right over the picture) shows the background on at least this
// share of it: a faint picture stands on the background, not on a
// bubble's fill (a quote's panel inside a bubble is no picture).
constexpr double kMinOutsideBackgroundShare = 0.5;
constexpr int kMinBackgroundSides = 3;
// The widest frame, as a share of the view's width.
constexpr double kMaxWidthShare = 0.75;

// The screenshot's means over cells of `cell` by `cell` pixels: the
// window means at a cell's spacing, a small image to work the frames out on.
cv::Mat cell_means(const cv::Mat& bgr, int cell) {
  cv::Mat mean;
  cv::resize(bgr, mean, cv::Size((bgr.cols + cell - 1) / cell, (bgr.rows + cell - 1) / cell), 0, 0, cv::INTER_AREA);
  return mean;
}

// The summed channel gap of each mean from the background.
cv::Mat gap_from_background(const cv::Mat& mean, const PageLook& look) {
  cv::Mat f;
  mean.convertTo(f, CV_32FC3);
  cv::absdiff(f, cv::Scalar(look.background.b, look.background.g, look.background.r), f);
  cv::Mat gap;
  cv::transform(f, gap, cv::Matx13f(1.f, 1.f, 1.f));
  return gap;
}

// The means that show a bubble's fill: a received bubble whose fill stands
// near the background (a noisy copy widens the tolerance) is no faint
// ground.
cv::Mat bubble_fills(const cv::Mat& mean, const PageLook& look) {
  cv::Mat fills = fill_mask(mean, Fill::kReceived, look);
  cv::bitwise_or(fills, fill_mask(mean, Fill::kOwn, look), fills);
  return fills;
}

double share(const cv::Mat& mask, cv::Rect r) {
  r &= cv::Rect(0, 0, mask.cols, mask.rows);
  if (r.area() <= 0) return 0.0;
  return double(cv::countNonZero(mask(r))) / r.area();
}

// The four lines just inside a rect's edges and just outside them.
struct EdgeLines {
  cv::Rect inside[4];
  cv::Rect outside[4];
};

EdgeLines edge_lines(cv::Rect r, int reach) {
  const int inset = reach;
  EdgeLines e;
  e.inside[0] = {r.x + inset, r.y + inset, std::max(1, r.width - 2 * inset), 1};
  e.inside[1] = {r.x + inset, r.y + r.height - 1 - inset, std::max(1, r.width - 2 * inset), 1};
  e.inside[2] = {r.x + inset, r.y + inset, 1, std::max(1, r.height - 2 * inset)};
  e.inside[3] = {r.x + r.width - 1 - inset, r.y + inset, 1, std::max(1, r.height - 2 * inset)};
  e.outside[0] = {r.x, r.y - 1 - reach, r.width, 1};
  e.outside[1] = {r.x, r.y + r.height + reach, r.width, 1};
  e.outside[2] = {r.x - 1 - reach, r.y, 1, r.height};
  e.outside[3] = {r.x + r.width + reach, r.y, 1, r.height};
  return e;
}

// Is `r` framed by its ground: the ground reaches the line just inside
// its edges and stops before the line just outside each, which shows the
// background (a side the view cuts off has no line outside)?
bool framed_by_ground(const cv::Mat& ground, const cv::Mat& background, cv::Rect r, int reach) {
  const EdgeLines e = edge_lines(r, reach);
  const cv::Rect view(0, 0, ground.cols, ground.rows);
  int ground_sides = 0, background_sides = 0;
  for (int side = 0; side < 4; ++side) {
    ground_sides += share(ground, e.inside[side]) >= kMinEdgeGroundShare;
    if ((e.outside[side] & view).area() <= 0) {
      ++background_sides;
      continue;
    }
    if (share(ground, e.outside[side]) > kMaxOutsideGroundShare) return false;
    background_sides += share(background, e.outside[side]) >= kMinOutsideBackgroundShare;
  }
  return ground_sides >= kMinGroundSides && background_sides >= kMinBackgroundSides;
}

// `r` with the spurs of its ground cut off its sides: each side drawn in
// while the line along it is mostly not `ground` (a rim of a neighbour's
// ink that the ground's mean took in), by at most a quarter of the rect.
cv::Rect without_spurs(const cv::Mat& ground, cv::Rect r) {
  const int most_x = r.width / 4, most_y = r.height / 4;
  for (int k = 0; k < most_y && share(ground, {r.x, r.y, r.width, 1}) < kMinEdgeGroundShare; ++k) r.y++, r.height--;
  for (int k = 0; k < most_y && share(ground, {r.x, r.y + r.height - 1, r.width, 1}) < kMinEdgeGroundShare; ++k)
    r.height--;
  for (int k = 0; k < most_x && share(ground, {r.x, r.y, 1, r.height}) < kMinEdgeGroundShare; ++k) r.x++, r.width--;
  for (int k = 0; k < most_x && share(ground, {r.x + r.width - 1, r.y, 1, r.height}) < kMinEdgeGroundShare; ++k)
    r.width--;
  return r;
}

std::vector<IRect> frames_of(const cv::Mat& bgr, const PageLook& look) {
  std::vector<IRect> out;
  const int cell = std::max(1, static_cast<int>(std::lround(look.px(kMeanWindowAt100))));
  const float tolerance = look.colour_tolerance();
  // A cell's mean spreads by the noise over the cell's side, on each of the
  // three channels.
  const float low = std::max(kMinFaintStep, 3.f * 3.f * look.noise / static_cast<float>(cell));
  if (low >= tolerance) return out;
  const cv::Mat mean = cell_means(bgr, cell);
  const cv::Mat gap = gap_from_background(mean, look);
  cv::Mat ground = (gap >= low) & (gap <= kMaxGroundTolerances * tolerance);
  ground.setTo(0, bubble_fills(mean, look));
  const cv::Mat background = gap < low;
  const int open = std::max(2, static_cast<int>(std::lround(look.px(kOpeningAt100) / cell)));
  cv::morphologyEx(ground, ground, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {open, open}));
  cv::Mat labels, stats, centroids;
  const int n = cv::connectedComponentsWithStats(ground, labels, stats, centroids, 8, CV_32S);
  const int min_side = static_cast<int>(std::lround(look.px(kMinSideAt100) / cell));
  const int reach = 1;
  for (int i = 1; i < n; ++i) {
    const cv::Rect box(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                       stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
    if (box.width < min_side || box.height < min_side) continue;
    const cv::Mat own = labels(box) == i;
    const cv::Rect trimmed = without_spurs(own, {0, 0, box.width, box.height});
    const cv::Rect r(box.x + trimmed.x, box.y + trimmed.y, trimmed.width, trimmed.height);
    if (r.width < min_side || r.height < min_side || r.width * cell > kMaxWidthShare * bgr.cols) continue;
    if (cv::countNonZero(own(trimmed)) < kMinGroundShare * r.area()) continue;
    if (share(background, r) > kMaxBackgroundShare) continue;
    if (!framed_by_ground(ground, background, r, reach)) continue;
    out.push_back({r.x * cell, r.y * cell, std::min(bgr.cols, (r.x + r.width) * cell),
                   std::min(bgr.rows, (r.y + r.height) * cell)});
  }
  std::sort(out.begin(), out.end(), [](const IRect& a, const IRect& b) {
    return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1;
  });
  return out;
}

}  // namespace

std::vector<IRect> faint_picture_frames(const cv::Mat& bgr, const PageLook& look) {
  if (bgr.empty() || !look.measured || bgr.type() != CV_8UC3) return {};
  return detect_once<std::vector<IRect>>("faint_picture_frames", bgr, [&] { return frames_of(bgr, look); });
}

}  // namespace kx::chatlens

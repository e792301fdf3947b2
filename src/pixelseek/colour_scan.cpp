/*
 * Finds pixels of a target colour by one row-major walk that hands each match to a callback. The
 * callback decides when to stop: at the first match, when a spaced selection is full, or not at
 * all.
 */
#include "pixelseek/colour_scan.hpp"

#include <algorithm>

namespace kx::pixelseek {

namespace {
// Spacings beyond this reject every second point on any image that fits in
// memory; clamping keeps the squared distance inside 64 bits.
constexpr long long kMaxSpacing = 1LL << 31;

bool within(int value, int target, int tol) {
  const int d = value - target;
  // Testing both signs makes the bounds inclusive; a negative tolerance matches nothing.
  return d <= tol && -d <= tol;
}

template <class OnMatch>
void scan_rows(const ImageView& img, const ColourTarget& t, OnMatch&& on_match) {
  for (long long y = 0; y < img.rows; ++y) {
    // The pointer is fetched afresh for each row, so the walk within a row relies only on
    // col_step.
    const std::uint8_t* p = img.pixel(0, y);
    for (long long x = 0; x < img.cols; ++x, p += img.col_step) {
      if (pixel_matches(img, p, t) && on_match(Point{x, y})) return;
    }
  }
}
}  // namespace

SpacedPoints::SpacedPoints(long long limit, long long min_dist) : limit_(std::max(1LL, limit)) {
  // The rule compares squares, so a negative spacing acts as its magnitude.
  const long long d = std::clamp(min_dist, -kMaxSpacing, kMaxSpacing);
  min_dist_sq_ = d * d;
}

bool SpacedPoints::far_from_kept(Point p) const {
  for (const Point& k : kept_) {
    const long long dx = p.x - k.x;
    const long long dy = p.y - k.y;
    // Strictly less, so a point at exactly the minimum distance is kept: with spacing 5, (3,4) is
    // accepted beside (0,0) because 25 < 25 is false.
    if (dx * dx + dy * dy < min_dist_sq_) return false;
  }
  return true;
}

bool SpacedPoints::offer(Point p) {
  // Zero spacing skips the comparison with every kept point, and so keeps duplicates too.
  if (min_dist_sq_ == 0 || far_from_kept(p)) kept_.push_back(p);
  return full();
}

bool pixel_matches(const ImageView& img, const std::uint8_t* p, const ColourTarget& t) {
  return within(img.blue(p), t.rgb.b, t.tol) && within(img.green(p), t.rgb.g, t.tol) &&
         within(img.red(p), t.rgb.r, t.tol);
}

std::optional<Point> first_match(const ImageView& img, const ColourTarget& t) {
  std::optional<Point> found;
  scan_rows(img, t, [&](Point p) {
    found = p;
    return true;
  });
  return found;
}

std::vector<Point> spaced_matches(const ImageView& img, const ColourTarget& t, long long limit,
                                  long long min_dist) {
  SpacedPoints kept(limit, min_dist);
  scan_rows(img, t, [&](Point p) { return kept.offer(p); });
  return kept.take();
}

MatchIndices all_matches(const ImageView& img, const ColourTarget& t) {
  MatchIndices out;
  scan_rows(img, t, [&](Point p) {
    out.xs.push_back(p.x);
    out.ys.push_back(p.y);
    return false;
  });
  return out;
}

std::vector<Point> spaced_in_order(const MatchIndices& hits, std::span<const std::size_t> order,
                                   long long limit, long long min_dist) {
  SpacedPoints kept(limit, min_dist);
  // Each index must be valid for both xs and ys, as no bounds are checked here.
  for (std::size_t i : order) {
    if (kept.offer(Point{hits.xs[i], hits.ys[i]})) break;
  }
  return kept.take();
}

}  // namespace kx::pixelseek

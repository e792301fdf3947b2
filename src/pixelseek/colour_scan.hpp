// Colour scans: single passes over the pixels in row-major order that stop
// as soon as they hold what was asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pixelseek/colour.hpp"
#include "pixelseek/image_view.hpp"

namespace kx::pixelseek {

// A pixel position (column, row) in image coordinates.
struct Point {
  long long x = 0, y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// The column and row of every matching pixel, in row-major order.
struct MatchIndices {
  std::vector<std::int64_t> xs, ys;
};

// Keeps points that lie at least `min_dist` from every point kept before.
class SpacedPoints {
 public:
  SpacedPoints(long long limit, long long min_dist);
  // Takes `p` when it is far enough from the kept points; true when the
  // limit is now reached.  The first point is always taken.
  bool offer(Point p);
  bool full() const { return static_cast<long long>(kept_.size()) >= limit_; }
  const std::vector<Point>& points() const { return kept_; }
  std::vector<Point> take() { return std::move(kept_); }

 private:
  bool far_from_kept(Point p) const;
  long long limit_;
  long long min_dist_sq_;
  std::vector<Point> kept_;
};

bool pixel_matches(const ImageView& img, const std::uint8_t* p, const ColourTarget& t);

// The first matching pixel, or nullopt.
std::optional<Point> first_match(const ImageView& img, const ColourTarget& t);

// Matching pixels in row-major order kept by the spacing rule, at most
// `limit` of them (a limit below 1 still keeps the first match).
std::vector<Point> spaced_matches(const ImageView& img, const ColourTarget& t, long long limit,
                                  long long min_dist);

// Every matching pixel.
MatchIndices all_matches(const ImageView& img, const ColourTarget& t);

// The spacing rule applied to `hits` taken in the order `order` gives.
std::vector<Point> spaced_in_order(const MatchIndices& hits, std::span<const std::size_t> order,
                                   long long limit, long long min_dist);

}  // namespace kx::pixelseek

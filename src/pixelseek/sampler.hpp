// Spaced random samples of an image and the random-order spaced picker.
#pragma once

#include <vector>

#include "pixelseek/colour_scan.hpp"
#include "pixelseek/host_random.hpp"
#include "pixelseek/image_view.hpp"

namespace kx::pixelseek {

struct Sample {
  Point at;  // image coordinates
  Rgb colour;
};

// Tries allowed for `count` samples: 80 per sample, never fewer than 200.
long long sample_tries(long long count);

// Up to `count` random pixels at least `min_dist` apart, each try drawing a
// column then a row; stops when `count` samples are kept or the tries run
// out.  `count` >= 1, `min_dist` >= 0.
std::vector<Sample> sample_spaced(const ImageView& img, long long count, long long min_dist,
                                  HostRandom& rng);

// The spacing rule over every matching pixel taken in a shuffled order.
// `rng` is consulted only when there is at least one match.
std::vector<Point> spaced_in_random_order(const MatchIndices& hits, long long limit, long long min_dist,
                                          HostRandom& rng);

}  // namespace kx::pixelseek

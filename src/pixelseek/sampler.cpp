/*
 * Draws spaced pixel samples from an image and puts match positions in random order, both driven
 * by the caller's HostRandom. The spacing decision is left to SpacedPoints and spaced_in_order;
 * the code here supplies candidates and reads colours. Results depend on the exact sequence of
 * draws, so reordering them changes what a given seed returns.
 */
#include "pixelseek/sampler.hpp"

#include <algorithm>
#include <numeric>

namespace kx::pixelseek {

namespace {
constexpr long long kMinTries = 200;
constexpr long long kTriesPerSample = 80;
}  // namespace

// One or two samples still get 200 tries (2 * 80 = 160 is raised to 200), while 3 get 240.
long long sample_tries(long long count) {
  // Counts this large cannot be met anyway; the cap only avoids overflow.
  constexpr long long kCountCap = 1LL << 40;
  return std::max(kMinTries, std::min(count, kCountCap) * kTriesPerSample);
}

std::vector<Sample> sample_spaced(const ImageView& img, long long count, long long min_dist,
                                  HostRandom& rng) {
  std::vector<Sample> out;
  // Must precede the draws, since randbelow needs a bound of at least 1.
  if (img.empty()) return out;
  SpacedPoints kept(count, min_dist);
  const long long tries = sample_tries(count);
  // A rejected point uses up a try too, so the loop ends even when the spacing leaves no room for
  // `count` points.
  for (long long i = 0; i < tries && !kept.full(); ++i) {
    const auto x = static_cast<long long>(rng.randbelow(static_cast<std::uint64_t>(img.cols)));
    const auto y = static_cast<long long>(rng.randbelow(static_cast<std::uint64_t>(img.rows)));
    const std::size_t before = kept.points().size();
    kept.offer(Point{x, y});
    // Acceptance shows only as growth of the kept list; a rejected point adds no sample.
    if (kept.points().size() == before) continue;
    const std::uint8_t* p = img.pixel(x, y);
    out.push_back(Sample{Point{x, y}, Rgb{img.red(p), img.green(p), img.blue(p)}});
  }
  return out;
}

std::vector<Point> spaced_in_random_order(const MatchIndices& hits, long long limit, long long min_dist,
                                          HostRandom& rng) {
  std::vector<std::size_t> order(hits.xs.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Shuffling indices leaves `hits` untouched. Zero or one match makes no draw, so the generator's
  // state stays as it was.
  rng.shuffle(order);
  return spaced_in_order(hits, order, limit, min_dist);
}

}  // namespace kx::pixelseek

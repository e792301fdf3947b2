#include "chatlens/bubbles/selection.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <utility>

#include <opencv2/core/utility.hpp>

namespace kx::chatlens {
namespace {

// NumPy's _lerp for a float32 array and a Python-float weight: the weight
// meets float32 values as a float32, while 1 - t is formed in double first.
float numpy_lerp(float a, float b, double t) {
  const float diff = b - a;
  if (t >= 0.5) return b - diff * static_cast<float>(1.0 - t);
  return a + diff * static_cast<float>(t);
}

// NumPy's virtual index of the linear method: n*q + (1 - q) - 1, q = p / 100.
double virtual_index(std::size_t n, double percent) {
  const double q = percent / 100.0;
  return (static_cast<double>(n) * q + (1.0 - q)) - 1.0;
}

void require_percent(double q) {
  if (!(q >= 0.0 && q <= 100.0)) throw std::invalid_argument("percentiles must lie in 0..100");
}

// A float's bits as an unsigned key that sorts as the floats do.
std::uint32_t order_key(float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

float from_order_key(std::uint32_t key) {
  return std::bit_cast<float>((key & 0x80000000u) ? key & 0x7fffffffu : ~key);
}

constexpr int kHalfBits = 16;
constexpr std::uint32_t kHalfValues = 1u << kHalfBits;

// Where rank r (0-based) falls among counted values: its bin and its rank
// within that bin.
std::pair<std::uint32_t, std::uint64_t> bin_of_rank(const std::vector<std::uint64_t>& counts, std::uint64_t r) {
  for (std::uint32_t b = 0; b < counts.size(); ++b) {
    if (r < counts[b]) return {b, r};
    r -= counts[b];
  }
  throw std::logic_error("a rank beyond the values counted");
}

// The values at `ranks` (each below the stream's length): the first play
// counts the high halves of the keys, the second the low halves of the keys
// whose high half holds a wanted rank.
std::vector<float> values_at_ranks(const FloatStream& play, const std::vector<std::uint64_t>& ranks) {
  std::vector<std::uint64_t> high(kHalfValues, 0);
  play([&](std::span<const float> vs) {
    for (float v : vs) ++high[order_key(v) >> kHalfBits];
  });
  std::vector<int> slot_of_high(kHalfValues, -1);
  std::vector<std::vector<std::uint64_t>> low;
  std::vector<std::pair<std::uint32_t, std::uint64_t>> wanted;
  for (std::uint64_t r : ranks) {
    wanted.push_back(bin_of_rank(high, r));
    int& slot = slot_of_high[wanted.back().first];
    if (slot < 0) {
      slot = static_cast<int>(low.size());
      low.emplace_back(kHalfValues, 0);
    }
  }
  play([&](std::span<const float> vs) {
    for (float v : vs) {
      const std::uint32_t key = order_key(v);
      if (const int slot = slot_of_high[key >> kHalfBits]; slot >= 0) ++low[slot][key & (kHalfValues - 1)];
    }
  });
  std::vector<float> out;
  for (const auto& [bin, rank_in_bin] : wanted) {
    const std::uint32_t low_half = bin_of_rank(low[slot_of_high[bin]], rank_in_bin).first;
    out.push_back(from_order_key((bin << kHalfBits) | low_half));
  }
  return out;
}

// How the values of a buffer held in memory are shared out to be counted
// side by side: parts of at least this many values, one for each thread.
constexpr std::size_t kMinCountPart = 1 << 17;

struct CountParts {
  std::size_t size = 0, count = 0;
};

CountParts count_parts(std::size_t n) {
  const auto threads = static_cast<std::size_t>(std::max(1, cv::getNumThreads()));
  const std::size_t size = std::max(kMinCountPart, (n + threads - 1) / threads);
  return {size, (n + size - 1) / size};
}

// Runs `count_part(values of the part)` for every part, side by side.
template <class CountPart>
void count_in_parts(std::span<const float> values, CountPart&& count_part) {
  const CountParts parts = count_parts(values.size());
  cv::parallel_for_(cv::Range(0, static_cast<int>(parts.count)), [&](const cv::Range& range) {
    for (int i = range.start; i < range.end; ++i) {
      const std::size_t from = static_cast<std::size_t>(i) * parts.size;
      count_part(values.subspan(from, std::min(parts.size, values.size() - from)));
    }
  });
}

// values_at_ranks for a buffer held in memory, its parts counted side by
// side: each part counts into its own table, which is then added to the
// whole's under a lock.
std::vector<float> values_at_ranks_counted(std::span<const float> values, const std::vector<std::uint64_t>& ranks) {
  std::mutex adding;
  std::vector<std::uint64_t> high(kHalfValues, 0);
  count_in_parts(values, [&](std::span<const float> part) {
    std::vector<std::uint32_t> own(kHalfValues, 0);
    for (float v : part) ++own[order_key(v) >> kHalfBits];
    const std::lock_guard<std::mutex> lock(adding);
    for (std::uint32_t b = 0; b < kHalfValues; ++b) high[b] += own[b];
  });
  std::vector<int> slot_of_high(kHalfValues, -1);
  std::vector<std::pair<std::uint32_t, std::uint64_t>> wanted;
  int slots = 0;
  for (std::uint64_t r : ranks) {
    wanted.push_back(bin_of_rank(high, r));
    int& slot = slot_of_high[wanted.back().first];
    if (slot < 0) slot = slots++;
  }
  std::vector<std::vector<std::uint64_t>> low(static_cast<std::size_t>(slots), std::vector<std::uint64_t>(kHalfValues, 0));
  count_in_parts(values, [&](std::span<const float> part) {
    std::vector<std::uint32_t> own(static_cast<std::size_t>(slots) * kHalfValues, 0);
    for (float v : part) {
      const std::uint32_t key = order_key(v);
      if (const int slot = slot_of_high[key >> kHalfBits]; slot >= 0)
        ++own[static_cast<std::size_t>(slot) * kHalfValues + (key & (kHalfValues - 1))];
    }
    const std::lock_guard<std::mutex> lock(adding);
    for (int slot = 0; slot < slots; ++slot)
      for (std::uint32_t b = 0; b < kHalfValues; ++b) low[slot][b] += own[static_cast<std::size_t>(slot) * kHalfValues + b];
  });
  std::vector<float> out;
  for (const auto& [bin, rank_in_bin] : wanted) {
    const std::uint32_t low_half = bin_of_rank(low[slot_of_high[bin]], rank_in_bin).first;
    out.push_back(from_order_key((bin << kHalfBits) | low_half));
  }
  return out;
}

// The ranks whose values the percentiles `qs` of n values need: two
// neighbours for each, or the largest value at the top.
std::vector<std::uint64_t> ranks_of_percentiles(std::size_t n, const std::vector<double>& qs) {
  std::vector<std::uint64_t> ranks;
  for (double q : qs) {
    const double vi = virtual_index(n, q);
    const std::uint64_t k = vi >= static_cast<double>(n - 1) ? n - 1 : static_cast<std::uint64_t>(std::floor(std::max(vi, 0.0)));
    ranks.push_back(k);
    ranks.push_back(std::min<std::uint64_t>(k + 1, n - 1));
  }
  return ranks;
}

// The percentiles from the values at those ranks.
std::vector<float> percentiles_from_ranks(std::size_t n, const std::vector<double>& qs, const std::vector<float>& at) {
  std::vector<float> out;
  for (std::size_t i = 0; i < qs.size(); ++i) {
    const double vi = virtual_index(n, qs[i]);
    if (vi >= static_cast<double>(n - 1)) out.push_back(at[2 * i]);
    else out.push_back(numpy_lerp(at[2 * i], at[2 * i + 1], vi - std::floor(std::max(vi, 0.0))));
  }
  return out;
}

// Adds the values at or below each cut among `values` to `at_most`: four
// cuts in one read of the values (a group short of four is filled with cuts
// that count nothing but -inf, and their counts are dropped).  The count of
// a chunk runs in 32 bits, which the compiler keeps in vector lanes.
void add_at_most(std::span<const float> values, const std::vector<float>& cuts, std::vector<std::uint64_t>& at_most) {
  constexpr std::size_t kChunk = std::size_t{1} << 30;
  constexpr std::size_t kCutsAtOnce = 4;
  for (std::size_t from = 0; from < values.size(); from += kChunk) {
    const std::span<const float> chunk = values.subspan(from, std::min(kChunk, values.size() - from));
    for (std::size_t first = 0; first < cuts.size(); first += kCutsAtOnce) {
      const std::size_t used = std::min(kCutsAtOnce, cuts.size() - first);
      std::array<float, kCutsAtOnce> cut;
      cut.fill(-std::numeric_limits<float>::infinity());
      std::copy_n(cuts.begin() + static_cast<std::ptrdiff_t>(first), used, cut.begin());
      std::array<std::uint32_t, kCutsAtOnce> n{};
      for (const float v : chunk)
        for (std::size_t k = 0; k < kCutsAtOnce; ++k) n[k] += v <= cut[k] ? 1u : 0u;
      for (std::size_t k = 0; k < used; ++k) at_most[first + k] += n[k];
    }
  }
}

}  // namespace

std::vector<float> linear_percentiles_f32(std::span<float> values, const std::vector<double>& qs) {
  std::vector<float> out;
  const std::size_t n = values.size();
  std::size_t settled = 0;  // values[settled - 1] is in its sorted place, all before it are no larger
  for (double q : qs) {
    require_percent(q);
    if (n == 0) {
      out.push_back(std::numeric_limits<float>::quiet_NaN());
      continue;
    }
    const double vi = virtual_index(n, q);
    if (vi >= static_cast<double>(n - 1)) {
      out.push_back(*std::max_element(values.begin() + static_cast<std::ptrdiff_t>(settled), values.end()));
      continue;
    }
    const double lower = std::floor(std::max(vi, 0.0));
    const auto k = static_cast<std::size_t>(lower);
    auto kth = values.begin() + static_cast<std::ptrdiff_t>(k);
    if (k + 1 < settled) throw std::invalid_argument("percentiles must be given in ascending order");
    if (k + 1 > settled)  // not yet in place (k + 1 == settled: selected last time)
      std::nth_element(values.begin() + static_cast<std::ptrdiff_t>(settled), kth, values.end());
    const float previous = *kth;
    const float next = *std::min_element(kth + 1, values.end());
    out.push_back(numpy_lerp(previous, next, vi - lower));
    settled = k + 1;
  }
  return out;
}

std::vector<float> linear_percentiles_f32(const FloatStream& play, std::size_t n, const std::vector<double>& qs) {
  for (double q : qs) require_percent(q);
  if (n == 0) return std::vector<float>(qs.size(), std::numeric_limits<float>::quiet_NaN());
  return percentiles_from_ranks(n, qs, values_at_ranks(play, ranks_of_percentiles(n, qs)));
}

std::vector<float> linear_percentiles_f32_counted(std::span<const float> values, const std::vector<double>& qs) {
  for (double q : qs) require_percent(q);
  const std::size_t n = values.size();
  if (n == 0) return std::vector<float>(qs.size(), std::numeric_limits<float>::quiet_NaN());
  return percentiles_from_ranks(n, qs, values_at_ranks_counted(values, ranks_of_percentiles(n, qs)));
}

bool CutCounts::percentile_within(double q, float low, float high) const {
  require_percent(q);
  if (n == 0) return false;  // a NaN percentile
  const auto values_at_most = [this](float cut) -> std::uint64_t {
    if (cut == -std::numeric_limits<float>::infinity()) return 0;
    if (cut == std::numeric_limits<float>::infinity()) return n;
    const auto at = std::find(cuts.begin(), cuts.end(), cut);
    if (at == cuts.end()) throw std::invalid_argument("a percentile's range must end at cuts counted");
    return at_most[static_cast<std::size_t>(at - cuts.begin())];
  };
  const std::vector<std::uint64_t> ranks = ranks_of_percentiles(n, {q});
  const std::uint64_t lower = std::min(ranks[0], ranks[1]), upper = std::max(ranks[0], ranks[1]);
  // The value of rank r lies at or below a cut when more than r values do.
  return values_at_most(low) <= lower && values_at_most(high) > upper;
}

CutCounts count_at_cuts(std::span<const float> values, std::vector<float> cuts) {
  CutCounts counts{values.size(), std::move(cuts), {}};
  counts.at_most.assign(counts.cuts.size(), 0);
  std::mutex adding;
  count_in_parts(values, [&](std::span<const float> part) {
    std::vector<std::uint64_t> own(counts.cuts.size(), 0);
    add_at_most(part, counts.cuts, own);
    const std::lock_guard<std::mutex> lock(adding);
    for (std::size_t i = 0; i < own.size(); ++i) counts.at_most[i] += own[i];
  });
  return counts;
}

CutCounts count_at_cuts(const FloatStream& play, std::size_t n, std::vector<float> cuts) {
  CutCounts counts{n, std::move(cuts), {}};
  counts.at_most.assign(counts.cuts.size(), 0);
  play([&](std::span<const float> vs) { add_at_most(vs, counts.cuts, counts.at_most); });
  return counts;
}

}  // namespace kx::chatlens

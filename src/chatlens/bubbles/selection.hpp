// Percentiles of a large float32 buffer by selection (nth_element), never
// by a full sort: NumPy's default linear method, computed in float32 as
// NumPy does for a float32 array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kx::chatlens {

// The percentiles `qs` (ascending, each 0..100) of `values`, which are
// reordered.  Each answer costs one selection over what is left above the
// previous one.  An empty buffer gives NaN for every q.
std::vector<float> linear_percentiles_f32(std::span<float> values, const std::vector<double>& qs);

// The values of a buffer too large to hold, as a stream that can be played
// again: each play hands every value once, in spans, to the visitor.
using FloatVisitor = std::function<void(std::span<const float>)>;
using FloatStream = std::function<void(const FloatVisitor&)>;

// The same percentiles as linear_percentiles_f32 of the `n` values a stream
// plays, without holding them: two counting plays over the stream (by the
// high, then the low half of each value's bits) find the values of the
// ranks the percentiles need.  The values must not be NaN.
std::vector<float> linear_percentiles_f32(const FloatStream& play, std::size_t n, const std::vector<double>& qs);

// The same percentiles of a buffer held in memory, left as it is: the two
// counting passes of the stream version, the buffer's parts counted side by
// side on OpenCV's threads.  Cheaper than a copy and a selection for a
// buffer of a screenshot's size.  The values must not be NaN.
std::vector<float> linear_percentiles_f32_counted(std::span<const float> values, const std::vector<double>& qs);

// How many of n values lie at or below each of a few cuts: enough to tell
// whether a percentile lies between two of them, without ranking the values.
struct CutCounts {
  std::size_t n = 0;
  std::vector<float> cuts;
  std::vector<std::uint64_t> at_most;  // one for each cut

  // Whether the percentile q (0..100) of the values, as the functions above
  // give it, lies above `low` and at or below `high`; each is one of the
  // cuts or an infinity.  A percentile lies between the values of the two
  // ranks around it, so it is within the range when both of them are.
  bool percentile_within(double q, float low, float high) const;
};

// One pass over a buffer held in memory (its parts side by side) or one play
// of a stream of n values.  The values must not be NaN.
CutCounts count_at_cuts(std::span<const float> values, std::vector<float> cuts);
CutCounts count_at_cuts(const FloatStream& play, std::size_t n, std::vector<float> cuts);

}  // namespace kx::chatlens

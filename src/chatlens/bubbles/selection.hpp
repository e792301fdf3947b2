// Percentiles of a large float32 buffer by selection (nth_element), never
// by a full sort: NumPy's default linear method, computed in float32 as
// NumPy does for a float32 array.
#pragma once

#include <span>
#include <vector>

namespace kx::chatlens {

// The percentiles `qs` (ascending, each 0..100) of `values`, which are
// reordered.  Each answer costs one selection over what is left above the
// previous one.  An empty buffer gives NaN for every q.
std::vector<float> linear_percentiles_f32(std::span<float> values, const std::vector<double>& qs);

}  // namespace kx::chatlens

#include "chatlens/bubbles/selection.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kx::chatlens {
namespace {

// NumPy's _lerp: a + (b - a) * t, or b - (b - a) * (1 - t) from t = 0.5 on.
float numpy_lerp(float a, float b, float t) {
  const float diff = b - a;
  return t >= 0.5f ? b - diff * (1.0f - t) : a + diff * t;
}

}  // namespace

std::vector<float> linear_percentiles_f32(std::span<float> values, const std::vector<double>& qs) {
  std::vector<float> out;
  const std::size_t n = values.size();
  std::size_t settled = 0;  // values[settled - 1] is in its sorted place, all before it are no larger
  for (double q : qs) {
    if (!(q >= 0.0 && q <= 100.0)) throw std::invalid_argument("percentiles must lie in 0..100");
    if (n == 0) {
      out.push_back(std::numeric_limits<float>::quiet_NaN());
      continue;
    }
    const double virtual_index = static_cast<double>(n - 1) * (q / 100.0);
    if (virtual_index >= static_cast<double>(n - 1)) {
      out.push_back(*std::max_element(values.begin() + static_cast<std::ptrdiff_t>(settled), values.end()));
      continue;
    }
    const double lower = std::floor(virtual_index);
    const auto k = static_cast<std::size_t>(lower);
    auto kth = values.begin() + static_cast<std::ptrdiff_t>(k);
    if (k + 1 < settled) throw std::invalid_argument("percentiles must be given in ascending order");
    if (k + 1 > settled)  // not yet in place (k + 1 == settled: selected last time)
      std::nth_element(values.begin() + static_cast<std::ptrdiff_t>(settled), kth, values.end());
    const float previous = *kth;
    const float next = *std::min_element(kth + 1, values.end());
    out.push_back(numpy_lerp(previous, next, static_cast<float>(virtual_index - lower)));
    settled = k + 1;
  }
  return out;
}

}  // namespace kx::chatlens

#include "chatlens/bubbles/selection.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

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

}  // namespace kx::chatlens

// Python's rounding and division, NumPy's reductions over float64 data.
#include "common/pysem/number.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace kx::py {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// round(x, n) returns x unchanged above this many digits and 0.0 * x below
// the negative limit: the bounds of a double's decimal expansion.
constexpr int kRoundDigitsMax = 323;
constexpr int kRoundDigitsMin = -308;
// Enough fixed digits for the exact decimal value of any double.
constexpr int kExactFractionDigits = 1100;
// NumPy sums float64 data pairwise, eight lanes at a time, in blocks of 128.
constexpr std::size_t kPairwiseUnroll = 8;
constexpr std::size_t kPairwiseBlock = 128;

long long checked_llround_even(double r) {
  if (std::isnan(r)) throw std::invalid_argument("cannot convert float NaN to integer");
  if (std::isinf(r)) throw std::overflow_error("cannot convert float infinity to integer");
  if (r >= 9223372036854775808.0 || r < -9223372036854775808.0)
    throw std::overflow_error("integer does not fit in 64 bits");
  return static_cast<long long>(r);
}

// Rounds the decimal digit string at `keep` digits (half to even on the
// exact digits that follow); returns true when the rounding carried out of
// the leftmost digit.
bool round_digits_half_even(std::string& digits, std::size_t keep) {
  if (keep >= digits.size()) return false;
  char first_dropped = digits[keep];
  bool rest_nonzero = digits.find_first_not_of('0', keep + 1) != std::string::npos;
  bool last_kept_odd = keep > 0 && ((digits[keep - 1] - '0') % 2 == 1);
  bool up = first_dropped > '5' || (first_dropped == '5' && (rest_nonzero || last_kept_odd));
  digits.resize(keep);
  if (!up) return false;
  for (std::size_t i = keep; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

double pairwise_sum(const double* a, std::size_t n) {
  if (n < kPairwiseUnroll) {
    double res = 0.0;
    for (std::size_t i = 0; i < n; ++i) res += a[i];
    return res;
  }
  if (n <= kPairwiseBlock) {
    double r[kPairwiseUnroll];
    for (std::size_t j = 0; j < kPairwiseUnroll; ++j) r[j] = a[j];
    std::size_t i = kPairwiseUnroll;
    for (; i < n - (n % kPairwiseUnroll); i += kPairwiseUnroll)
      for (std::size_t j = 0; j < kPairwiseUnroll; ++j) r[j] += a[i + j];
    double res = ((r[0] + r[1]) + (r[2] + r[3])) + ((r[4] + r[5]) + (r[6] + r[7]));
    for (; i < n; ++i) res += a[i];
    return res;
  }
  std::size_t n2 = n / 2;
  n2 -= n2 % kPairwiseUnroll;
  return pairwise_sum(a, n2) + pairwise_sum(a + n2, n - n2);
}

// np.sum of a float64 vector: the additive identity plus the pairwise sum.
double numpy_sum(std::span<const double> v) { return 0.0 + pairwise_sum(v.data(), v.size()); }

bool has_nan(std::span<const double> v) {
  return std::any_of(v.begin(), v.end(), [](double x) { return std::isnan(x); });
}

// NumPy's _lerp: exact at both ends, evaluated from the nearer end.
double numpy_lerp(double a, double b, double t) {
  double diff = b - a;
  if (t >= 0.5) return b - diff * (1.0 - t);
  return a + diff * t;
}

}  // namespace

long long round_int(double x) { return checked_llround_even(std::nearbyint(x)); }

double round_to(double x, int ndigits) {
  if (!std::isfinite(x) || ndigits > kRoundDigitsMax) return x;
  if (ndigits < kRoundDigitsMin) return 0.0 * x;
  // The exact decimal expansion, then half-to-even rounding on its digits.
  std::string text(kExactFractionDigits + 400, '\0');
  auto res = std::to_chars(text.data(), text.data() + text.size(), std::fabs(x),
                           std::chars_format::fixed, kExactFractionDigits);
  text.resize(static_cast<std::size_t>(res.ptr - text.data()));
  std::size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1);
  long int_len = static_cast<long>(point);
  long keep = int_len + ndigits;
  if (keep < 0) return std::copysign(0.0, x);
  bool carry = round_digits_half_even(digits, static_cast<std::size_t>(keep));
  std::string rounded = digits.empty() ? std::string(carry ? "1" : "0") : (carry ? "1" : "") + digits;
  long exponent = -static_cast<long>(ndigits);
  std::string literal = rounded + "e" + std::to_string(exponent);
  double value = 0.0;
  auto parsed = std::from_chars(literal.data(), literal.data() + literal.size(), value);
  if (parsed.ec == std::errc::result_out_of_range) {
    if (rounded.find_first_not_of('0') == std::string::npos) return std::copysign(0.0, x);
    throw std::overflow_error("rounded value too large to represent");
  }
  return std::copysign(value, x);
}

long long floordiv(long long a, long long b) {
  if (b == 0) throw std::domain_error("integer division or modulo by zero");
  if (a == std::numeric_limits<long long>::min() && b == -1)
    throw std::overflow_error("integer division result does not fit in 64 bits");
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

long long floormod(long long a, long long b) {
  if (b == 0) throw std::domain_error("integer division or modulo by zero");
  if (b == -1) return 0;
  long long r = a % b;
  if (r != 0 && ((r < 0) != (b < 0))) r += b;
  return r;
}

double floordiv(double a, double b) {
  if (b == 0.0) throw std::domain_error("float floor division by zero");
  double mod = std::fmod(a, b);
  double div = (a - mod) / b;
  if (mod != 0.0 && ((b < 0) != (mod < 0))) div -= 1.0;
  if (div == 0.0) return std::copysign(0.0, a / b);
  double floored = std::floor(div);
  if (div - floored > 0.5) floored += 1.0;
  return floored;
}

double floormod(double a, double b) {
  if (b == 0.0) throw std::domain_error("float modulo by zero");
  double mod = std::fmod(a, b);
  if (mod != 0.0) {
    if ((b < 0) != (mod < 0)) mod += b;
  } else {
    mod = std::copysign(0.0, b);
  }
  return mod;
}

double percentile(std::span<const double> values, double q) {
  if (!(q >= 0.0 && q <= 100.0)) throw std::invalid_argument("Percentiles must be in the range [0, 100]");
  std::size_t n = values.size();
  if (n == 0 || has_nan(values)) return kNaN;
  double virtual_index = static_cast<double>(n - 1) * (q / 100.0);
  double last = static_cast<double>(n - 1);
  std::vector<double> work(values.begin(), values.end());
  double previous = 0.0, next = 0.0, gamma = 0.0;
  if (virtual_index >= last) {
    // NumPy clamps both neighbours to the last element and keeps gamma
    // measured from index -1.
    previous = next = *std::max_element(work.begin(), work.end());
    gamma = virtual_index + 1.0;
  } else {
    double lower = std::floor(virtual_index);
    auto k = static_cast<std::size_t>(lower);
    std::nth_element(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(k), work.end());
    previous = work[k];
    next = *std::min_element(work.begin() + static_cast<std::ptrdiff_t>(k) + 1, work.end());
    gamma = virtual_index - lower;
  }
  return numpy_lerp(previous, next, gamma);
}

double median(std::span<const double> values) {
  std::size_t n = values.size();
  if (n == 0 || has_nan(values)) return kNaN;
  std::vector<double> work(values.begin(), values.end());
  std::size_t half = n / 2;
  std::nth_element(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(half), work.end());
  double upper = work[half];
  // np.median is np.mean of the middle one or two values (a sum from 0.0).
  if (n % 2 == 1) return (0.0 + upper) / 1.0;
  double lower = *std::max_element(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(half));
  return (0.0 + lower + upper) / 2.0;
}

double mean(std::span<const double> values) {
  if (values.empty()) return kNaN;
  return numpy_sum(values) / static_cast<double>(values.size());
}

double pstdev(std::span<const double> values) {
  if (values.empty()) return kNaN;
  double m = mean(values);
  std::vector<double> squares(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    double d = values[i] - m;
    squares[i] = d * d;
  }
  return std::sqrt(numpy_sum(squares) / static_cast<double>(values.size()));
}

}  // namespace kx::py

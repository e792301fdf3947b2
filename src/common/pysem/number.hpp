// Numbers as Python and NumPy compute them.
#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace kx::py {

// round(x): half to even, as Python's built-in round with no digits.
long long round_int(double x);
// round(x, ndigits) for a float, correctly rounded as Python does.
double round_to(double x, int ndigits);
// int(x) of a float: truncation toward zero.
inline long long trunc_int(double x) { return static_cast<long long>(std::trunc(x)); }
// Floor division and modulo with Python's signs.
long long floordiv(long long a, long long b);
long long floormod(long long a, long long b);
double floordiv(double a, double b);
double floormod(double a, double b);

// NumPy's percentile with the default linear method (q in 0..100), median,
// mean and population standard deviation (np.std with ddof=0).  The input
// need not be sorted; an empty input gives NaN, as NumPy's mean, median and
// std do (with a warning; np.percentile raises IndexError there instead).
// A NaN among the values gives NaN; q outside 0..100 raises
// std::invalid_argument.  Division by zero raises std::domain_error.
double percentile(std::span<const double> values, double q);
double median(std::span<const double> values);
double mean(std::span<const double> values);
double pstdev(std::span<const double> values);

// uint8 arithmetic that wraps around, as NumPy's uint8 arrays do.
inline std::uint8_t u8_sub(std::uint8_t a, std::uint8_t b) {
  return static_cast<std::uint8_t>(a - b);
}
inline std::uint8_t u8_add(std::uint8_t a, std::uint8_t b) {
  return static_cast<std::uint8_t>(a + b);
}

}  // namespace kx::py

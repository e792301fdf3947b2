// Plain geometry values that cross the binding as Python tuples.
#pragma once

#include <algorithm>

namespace kx {

// (left, top, right, bottom); a Python tuple of four numbers.
template <class T>
struct Quad {
  T x1{}, y1{}, x2{}, y2{};
  constexpr T width() const { return x2 - x1; }
  constexpr T height() const { return y2 - y1; }
  friend constexpr bool operator==(const Quad&, const Quad&) = default;
};
using IRect = Quad<int>;     // tuple[int, int, int, int]
using FRect = Quad<double>;  // tuple[float, float, float, float]

inline FRect to_frect(IRect r) { return {double(r.x1), double(r.y1), double(r.x2), double(r.y2)}; }

// (x, y); a Python tuple of two numbers, such as a capture origin.
template <class T>
struct Pair {
  T x{}, y{};
  friend constexpr bool operator==(const Pair&, const Pair&) = default;
};
using IPoint = Pair<int>;     // tuple[int, int]
using FPoint = Pair<double>;  // tuple[float, float]

// The largest screen coordinate, image extent or origin taken from a caller
// (about 268 million pixels).  Far beyond any desktop, and small enough that
// an origin plus a coordinate plus an extent still fits an int.
inline constexpr double kMaxPixelCoordinate = 1 << 28;

}  // namespace kx

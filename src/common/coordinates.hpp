// Coordinates read from outside: a caller's numbers, an OCR engine's points.
#pragma once

#include "common/geom.hpp"

namespace kx {

// Whether a coordinate is a number within kMaxPixelCoordinate of zero; NaN
// and infinities are not.
constexpr bool usable_coordinate(double v) { return v >= -kMaxPixelCoordinate && v <= kMaxPixelCoordinate; }

}  // namespace kx

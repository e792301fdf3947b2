// How far a crop is enlarged before the OCR engine reads it.
#pragma once

#include <algorithm>

namespace kx::chatlens {

// The longest side an enlarged crop may reach (px): about what the engine's
// detector reads at full size.  A text line or bubble enlarged two to four
// times stays well below it; a crop that is itself large is read as it is.
inline constexpr int kMaxEnlargedSide = 2000;

// `scale`, lowered so that the crop's longest side times the scale stays
// within kMaxEnlargedSide, but never below 1 (a crop is never shrunk).
inline double bounded_enlargement(double scale, int width, int height) {
  const int longest = std::max(width, height);
  if (longest <= 0 || longest * scale <= kMaxEnlargedSide) return scale;
  return std::min(scale, std::max(1.0, static_cast<double>(kMaxEnlargedSide) / longest));
}

}  // namespace kx::chatlens

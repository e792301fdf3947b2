// How far a crop is enlarged before the OCR engine reads it.
#pragma once

#include <algorithm>
#include <cmath>

namespace kx::chatlens {

// The engine's input is bounded in side and in area.  A crop is read for a
// bubble, a band or a corner: the largest the rendered chats read is about
// 1280 x 270 px after enlargement (0.34 Mpx), so text lines and bubbles
// enlarged two to four times stay well within both bounds.  The side is
// about what the engine's detector reads at full size.
inline constexpr int kMaxEnlargedSide = 2000;
inline constexpr double kMaxEnlargedArea = 1'200'000;  // px

// `scale`, lowered so that the crop's longest side stays within
// kMaxEnlargedSide and its area within kMaxEnlargedArea.  A crop within both
// bounds at its own size is never shrunk; one beyond them, far larger than
// any bubble the client draws, is shrunk to fit, so that no crop costs the
// engine more than a bounded input.
inline double bounded_enlargement(double scale, int width, int height) {
  if (width <= 0 || height <= 0) return scale;
  const double by_side = kMaxEnlargedSide / static_cast<double>(std::max(width, height));
  const double by_area = std::sqrt(kMaxEnlargedArea / (static_cast<double>(width) * height));
  return std::min(scale, std::min(by_side, by_area));
}

}  // namespace kx::chatlens

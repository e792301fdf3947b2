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

// The most a crop may take as the engine reads it: its longest side and its
// area after enlargement.
struct EnlargedBound {
  int side = kMaxEnlargedSide;
  double area = kMaxEnlargedArea;  // px
};

// Every crop read.
inline constexpr EnlargedBound kEngineInputBound{};

// A re-read enlarged beyond the usual reading (a short bubble read empty, or
// a short reply misread, read again 4.5 times larger so that a lone thin
// glyph gets enough pixels): at 100 % such a bubble, some 40 px high,
// reaches about 180 x 180 px, a bubble of a few glyphs about 400 x 180 px,
// which the bound leaves as they are.  A larger bubble (a window at 200 % or
// more, whose glyphs have those pixels at their own size) is read within
// the bound, not a bounded page's worth.  The side is what the crop
// engine's detector reads at full size.
inline constexpr EnlargedBound kRereadInputBound{960, 160'000};

// `scale`, lowered so that the crop's longest side stays within the bound's
// side and its area within its area.  A crop within both bounds at its own
// size is never shrunk; one beyond them is shrunk to fit, so that no crop
// costs the engine more than a bounded input.
inline double bounded_enlargement(double scale, int width, int height, EnlargedBound bound = kEngineInputBound) {
  if (width <= 0 || height <= 0) return scale;
  const double by_side = bound.side / static_cast<double>(std::max(width, height));
  const double by_area = std::sqrt(bound.area / (static_cast<double>(width) * height));
  return std::min(scale, std::min(by_side, by_area));
}

}  // namespace kx::chatlens

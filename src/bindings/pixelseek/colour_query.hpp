// A colour search's inputs, prepared once: the image as a view over its own
// array, the target colour with its tolerance, and the origin.
#pragma once

#include "bindings/pixelseek/natives.hpp"

namespace kx::pixelseek::bind {

struct ImageRef {
  pyb::array array;  // keeps the pixels alive while `view` is read
  ImageView view;
};

// The image as `_load_bgr` gives it, viewed as 8-bit pixels.
ImageRef load_colour_image(pyb::handle src);
ImageRef colour_image(pyb::array a);

// A target channel or tolerance from a caller's integer; values far outside
// 0..255 behave exactly as the clamped ones do against 8-bit pixels.
int clamp_level(long long v);

ColourTarget colour_target(pyb::handle color, pyb::handle sim);

// Results: absolute points and samples as host tuples.
pyb::list point_list(const std::vector<Point>& points, Point origin);

// The first match, scanned with the interpreter released.
std::optional<Point> first_match_unlocked(const ImageView& v, const ColourTarget& t);

}  // namespace kx::pixelseek::bind

// Colour values and the similarity-to-tolerance rule shared by every colour
// search.
#pragma once

#include <cstdint>
#include <string>

namespace kx::pixelseek {

// A colour as red, green, blue, each 0..255.
struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A target colour with its per-channel tolerance: a pixel matches when every
// channel differs from the target by at most `tol`.
struct ColourTarget {
  Rgb rgb;
  int tol = 0;
};

// The channels of a 0xRRGGBB value; bits above the 24th are ignored.
Rgb rgb_from_packed(std::uint32_t packed);

// "RRGGBB" in upper-case hexadecimal; each channel is masked to 8 bits first
// (256 is written 00, -1 is written FF).
std::string color_to_hex(long long r, long long g, long long b);
std::string color_to_hex(const Rgb& c);

// Similarity to per-channel tolerance: sim is clamped to 0..1 (above 1 and
// NaN count as 1), then (1 - sim) * 255 rounded half to even.
int sim_to_tolerance(double sim);

}  // namespace kx::pixelseek

// A colour in 32-bit floats (blue, green, red), as the colour tests take a
// measured colour, and the distances between colours that they compare.
#pragma once

#include <cmath>
#include <cstdint>

namespace kx::chatlens {

struct BgrF {
  float b = 0.f, g = 0.f, r = 0.f;
  friend bool operator==(const BgrF&, const BgrF&) = default;
};

// The summed absolute channel difference of a pixel from a colour.
inline float colour_gap(std::uint8_t b, std::uint8_t g, std::uint8_t r, const BgrF& c) {
  return (std::abs(float(b) - c.b) + std::abs(float(g) - c.g)) + std::abs(float(r) - c.r);
}

inline float colour_gap(const BgrF& a, const BgrF& c) {
  return std::abs(a.b - c.b) + std::abs(a.g - c.g) + std::abs(a.r - c.r);
}

// The mean of the three channels: how light a colour is.
inline float lightness(const BgrF& c) { return (c.b + c.g + c.r) / 3.f; }

}  // namespace kx::chatlens

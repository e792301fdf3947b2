/*
 * Converts colours between packed, per-channel and hexadecimal forms, and turns a similarity into
 * the tolerance used for matching.
 */
#include "pixelseek/colour.hpp"

#include <cmath>

namespace kx::pixelseek {

namespace {
constexpr double kFullRange = 255.0;
constexpr char kHexDigits[] = "0123456789ABCDEF";

void append_hex_byte(std::string& out, long long channel) {
  const auto v = static_cast<unsigned>(channel & 0xFF);
  out += kHexDigits[v >> 4];
  out += kHexDigits[v & 0xF];
}
}  // namespace

Rgb rgb_from_packed(std::uint32_t packed) {
  return Rgb{static_cast<int>((packed >> 16) & 0xFF), static_cast<int>((packed >> 8) & 0xFF),
             static_cast<int>(packed & 0xFF)};
}

std::string color_to_hex(long long r, long long g, long long b) {
  std::string out;
  out.reserve(6);
  append_hex_byte(out, r);
  append_hex_byte(out, g);
  append_hex_byte(out, b);
  return out;
}

std::string color_to_hex(const Rgb& c) { return color_to_hex(c.r, c.g, c.b); }

int sim_to_tolerance(double sim) {
  double s = sim;
  // The negated comparison is also true for NaN, which therefore becomes 1 and gives tolerance 0,
  // an exact match.
  if (!(1.0 > s)) s = 1.0;
  if (!(s > 0.0)) s = 0.0;
  // nearbyint rounds half to even in the default rounding mode, as round().
  return static_cast<int>(std::nearbyint((1.0 - s) * kFullRange));
}

}  // namespace kx::pixelseek

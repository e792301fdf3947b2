// Capture back ends, the order in which a capture tries them, and the
// rectangles they are handed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::pixelseek {

enum class Backend { Dxcam, Mss, Pil };

inline constexpr std::array<Backend, 3> kDefaultOrder = {Backend::Dxcam, Backend::Mss, Backend::Pil};

std::string_view backend_name(Backend b);
// The back end a lower-case name stands for; nullopt for any other word.
std::optional<Backend> backend_from_name(std::string_view name);

// The order to try: the preferred back end first, then the other two in the
// default order; no preference (or a word that names no back end) gives the
// default order.  `normalised` is already trimmed and lower-cased.
std::array<Backend, 3> backend_order(std::string_view normalised);

// A preference as the resolvers and set_preferred keep it: "auto" and the
// empty text mean no preference.
std::optional<std::string> preference_or_none(std::string_view normalised);

// A region of the virtual desktop: top-left corner and size in pixels.
struct Region {
  long long x = 0, y = 0, w = 1, h = 1;
  friend bool operator==(const Region&, const Region&) = default;
};

// The desktop assumed when the system metrics cannot be read.
inline constexpr Region kFallbackDesktop{0, 0, 1920, 1080};

// Width and height below 1 are raised to 1; the corner is kept as given
// (a virtual desktop may start at negative coordinates).
Region widen_to_one_pixel(Region r);

// The message of a capture in which every back end failed.
std::string all_failed_message(const std::vector<std::string>& errors);

}  // namespace kx::pixelseek

/*
 * A stub that reports the virtual desktop's rectangle as unavailable.
 */
#include "bindings/pixelseek/virtual_desktop.hpp"

namespace kx::pixelseek::bind {

std::optional<Region> virtual_desktop() { return std::nullopt; }

}  // namespace kx::pixelseek::bind

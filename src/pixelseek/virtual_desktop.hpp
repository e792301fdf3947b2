// The virtual desktop's rectangle, from the platform's system metrics.
#pragma once

#include <optional>

#include "pixelseek/backend.hpp"

namespace kx::pixelseek {

// SM_XVIRTUALSCREEN, SM_YVIRTUALSCREEN, SM_CXVIRTUALSCREEN and
// SM_CYVIRTUALSCREEN of the platform in force; nullopt when any of them
// cannot be read (no desktop, no display).
std::optional<Region> virtual_desktop();

}  // namespace kx::pixelseek

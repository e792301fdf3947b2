// The virtual desktop's rectangle from the system metrics
// (SM_XVIRTUALSCREEN .. SM_CYVIRTUALSCREEN).
#pragma once

#include <optional>

#include "pixelseek/backend.hpp"

namespace kx::pixelseek::bind {

// nullopt when the metrics cannot be read.
std::optional<Region> virtual_desktop();

}  // namespace kx::pixelseek::bind

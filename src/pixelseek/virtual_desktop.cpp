/*
 * Reads the rectangle spanning the monitors through the installed platform backend, turning a
 * failure into an empty result.
 */
#include "pixelseek/virtual_desktop.hpp"

#include <exception>

#include "platform/platform.hpp"

namespace kx::pixelseek {

std::optional<Region> virtual_desktop() {
  namespace kp = kx::platform;
  try {
    kp::Platform& p = kp::current();
    // The origin may be negative when a monitor lies left of or above the primary one.
    return Region{p.GetSystemMetrics(kp::SM_XVIRTUALSCREEN), p.GetSystemMetrics(kp::SM_YVIRTUALSCREEN),
                  p.GetSystemMetrics(kp::SM_CXVIRTUALSCREEN), p.GetSystemMetrics(kp::SM_CYVIRTUALSCREEN)};
  } catch (const std::exception&) {
    // NoDesktopError also lands here, so running without a backend yields nullopt instead of an
    // exception.
    return std::nullopt;
  }
}

}  // namespace kx::pixelseek

/*
 * Holds the module's single backend slot, which current() reads and install() replaces.
 */
#include "platform/backend_slot.hpp"
#include "platform/no_desktop.hpp"
#include "platform/platform.hpp"

namespace kx::platform {

namespace {
// Built on first use, so calls during static initialisation in other files also find a ready slot.
detail::BackendSlot<Platform, NoDesktop>& slot() {
  static detail::BackendSlot<Platform, NoDesktop> backend;
  return backend;
}
}  // namespace

Platform& current() { return slot().get(); }

std::shared_ptr<Platform> install(std::shared_ptr<Platform> backend) { return slot().put(std::move(backend)); }

}  // namespace kx::platform

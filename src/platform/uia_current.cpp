/*
 * Holds the single UI Automation backend of the process in one slot, which automation() reads and
 * install_automation() fills. NoAutomation is the slot's fallback type, whose operations all throw
 * NoDesktopError.
 */
#include "platform/backend_slot.hpp"
#include "platform/uia.hpp"

namespace kx::platform::uia {

namespace {

class NoAutomation final : public Automation {
 public:
  ControlPtr ControlFromHandle(Hwnd) override { throw NoDesktopError(); }
  void PressMouse(int, int, double) override { throw NoDesktopError(); }
  void ReleaseMouse(double) override { throw NoDesktopError(); }
  bool RollIntoView(const ControlPtr&, const ControlPtr&, bool, int) override { throw NoDesktopError(); }
};

// A function-local static is built on the first call, so other static initialisers can already use
// it.
detail::BackendSlot<Automation, NoAutomation>& slot() {
  static detail::BackendSlot<Automation, NoAutomation> backend;
  return backend;
}

}  // namespace

Automation& automation() { return slot().get(); }

std::shared_ptr<Automation> install_automation(std::shared_ptr<Automation> backend) {
  return slot().put(std::move(backend));
}

}  // namespace kx::platform::uia

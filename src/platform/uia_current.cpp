#include <mutex>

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

std::mutex g_mutex;

std::shared_ptr<Automation>& slot() {
  static std::shared_ptr<Automation> backend = std::make_shared<NoAutomation>();
  return backend;
}

}  // namespace

Automation& automation() {
  std::lock_guard lock(g_mutex);
  return *slot();
}

std::shared_ptr<Automation> install_automation(std::shared_ptr<Automation> backend) {
  std::lock_guard lock(g_mutex);
  auto previous = slot();
  slot() = backend ? std::move(backend) : std::make_shared<NoAutomation>();
  return previous;
}

}  // namespace kx::platform::uia

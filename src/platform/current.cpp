#include <mutex>

#include "platform/no_desktop.hpp"
#include "platform/platform.hpp"

namespace kx::platform {

namespace {
std::mutex g_mutex;

std::shared_ptr<Platform>& slot() {
  static std::shared_ptr<Platform> backend = std::make_shared<NoDesktop>();
  return backend;
}
}  // namespace

Platform& current() {
  std::lock_guard lock(g_mutex);
  return *slot();
}

std::shared_ptr<Platform> install(std::shared_ptr<Platform> backend) {
  std::lock_guard lock(g_mutex);
  auto previous = slot();
  slot() = backend ? std::move(backend) : std::make_shared<NoDesktop>();
  return previous;
}

}  // namespace kx::platform

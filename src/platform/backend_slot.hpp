// One process-wide (per module) slot holding the backend in force, with a
// fallback that stands in while none is installed.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace kx::platform::detail {

template <class Interface, class Fallback>
class BackendSlot {
 public:
  Interface& get() {
    std::lock_guard lock(mutex_);
    return *backend_;
  }

  // Installs `backend` (nullptr: the fallback); returns the previous one.
  std::shared_ptr<Interface> put(std::shared_ptr<Interface> backend) {
    std::lock_guard lock(mutex_);
    auto previous = backend_;
    backend_ = backend ? std::move(backend) : std::make_shared<Fallback>();
    return previous;
  }

 private:
  std::mutex mutex_;
  std::shared_ptr<Interface> backend_ = std::make_shared<Fallback>();
};

}  // namespace kx::platform::detail

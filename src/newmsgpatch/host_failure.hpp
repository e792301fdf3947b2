// How the polling logic tells an ordinary failure of a host operation from
// everything else.
#pragma once

#include <exception>
#include <type_traits>

namespace kx::newmsgpatch {

// An ordinary error raised by one of the host's operations. The guarded
// steps of the delivery logic drop it; every other step lets it reach the
// caller unchanged. Interrupts and exit requests never arrive as a
// HostFailure, so no guard stops them.
struct HostFailure : std::exception {
  const char* what() const noexcept override { return "host operation failed"; }
};

// Runs `step`, dropping an ordinary host failure. Returns whether the step
// ran to its end.
template <class Step>
bool run_guarded(Step&& step) {
  try {
    step();
    return true;
  } catch (const HostFailure&) {
    return false;
  }
}

// Runs `body`, then `restore`, also when `body` throws (anything).
template <class Body, class Restore>
auto with_restore(Body&& body, Restore&& restore) {
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      restore();
    } else {
      auto result = body();
      restore();
      return result;
    }
  } catch (...) {
    restore();
    throw;
  }
}

}  // namespace kx::newmsgpatch

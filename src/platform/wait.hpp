// Waits on the platform clock. Every wait of the automation modules goes
// through these few primitives: a time budget on the monotonic clock that
// nested steps share, a pause, polling until a condition holds, and retrying
// until a call stops raising one of the listed errors. The numbers come from
// each module's own table of named timings, never from literals at the call.
//
// On the simulated desktop the clock is virtual: a pause advances it, so a
// 900-second wait costs no real time.
#pragma once

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "platform/platform.hpp"

namespace kx::platform {

// A time budget ending at a point of the platform's monotonic clock. A
// budget that is no number (NaN) is spent at once, as a zero one is, so no
// wait built on it can last forever by accident.
class Deadline {
 public:
  explicit Deadline(double seconds) : end_(current().monotonic() + spendable(seconds)) {}

  double remaining() const { return std::max(0.0, end_ - current().monotonic()); }
  bool expired() const { return current().monotonic() >= end_; }

 private:
  static double spendable(double seconds) { return std::isnan(seconds) ? 0.0 : seconds; }

  double end_;
};

// Sleeps on the platform clock; nothing for a zero or negative time.
inline void pause(double seconds) {
  if (seconds > 0) current().sleep(seconds);
}

// Asks `probe` until its answer tests true or the budget is spent, pausing
// `interval` between asks. Asks at least once; returns the last answer.
template <class Probe>
auto poll_until(const Deadline& deadline, double interval, Probe&& probe) -> decltype(probe()) {
  for (;;) {
    auto answer = probe();
    if (static_cast<bool>(answer) || deadline.expired()) return answer;
    pause(interval);
  }
}

template <class Probe>
auto poll_until(double timeout, double interval, Probe&& probe) -> decltype(probe()) {
  return poll_until(Deadline(timeout), interval, std::forward<Probe>(probe));
}

namespace detail {
template <class First, class... Rest>
bool is_one_of(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const First&) {
    return true;
  } catch (...) {
  }
  if constexpr (sizeof...(Rest) > 0) {
    return is_one_of<Rest...>(error);
  } else {
    return false;
  }
}
}  // namespace detail

// Calls `action` until it returns without raising one of `Errors`, pausing
// `interval` between tries; once the budget is spent the last such error
// propagates. Other errors propagate at once.
template <class... Errors, class Action>
auto retry_until(const Deadline& deadline, double interval, Action&& action) -> decltype(action()) {
  static_assert(sizeof...(Errors) > 0, "name the errors worth a retry");
  for (;;) {
    try {
      return action();
    } catch (...) {
      if (!detail::is_one_of<Errors...>(std::current_exception()) || deadline.expired()) throw;
    }
    pause(interval);
  }
}

}  // namespace kx::platform

// Timings of one analysis in milliseconds, keyed by name, in the order they
// were written (the "perf" entry of the meta record).
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace kx::chatlens {

using PerfLog = std::vector<std::pair<std::string, double>>;

// A reading of the monotonic clock, in seconds.
inline double monotonic_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Milliseconds since a reading.
inline double ms_since(double started) { return (monotonic_seconds() - started) * 1000.0; }

}  // namespace kx::chatlens

/*
 * Builds log lines from text and numbers and hands them to the sink; without a sink nothing
 * happens, and a sink's exceptions stop here.
 */
#include "deskops/debug_log.hpp"

#include "common/pysem/format.hpp"

namespace kx::deskops {

void DebugLog::operator()(const Text& line) const {
  if (!sink_) return;
  try {
    sink_(line);
  } catch (...) {
  }
}

Text cat(std::initializer_list<Text> parts) {
  Text out;
  for (const auto& p : parts) out += p;
  return out;
}

Text num(long long value) { return kx::py::from_int(value); }

Text num(double value) { return kx::py::T(kx::py::repr_float(value)); }

}  // namespace kx::deskops

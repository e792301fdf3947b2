/*
 * Shares one debug log, built on first use, and decodes error messages.
 */
#include "vendorgallery/log.hpp"

namespace kx::vendorgallery {

DebugLog& log() {
  static DebugLog instance;
  return instance;
}

Text error_text(const std::exception& error) { return kx::py::from_utf8(error.what()); }

}  // namespace kx::vendorgallery

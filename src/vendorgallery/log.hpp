// The album downloader's debug log (the module's `_dprint`).
#pragma once

#include "deskops/debug_log.hpp"

namespace kx::vendorgallery {

using kx::deskops::cat;
using kx::deskops::DebugLog;
using kx::deskops::num;
using kx::deskops::Text;
using kx::py::T;

DebugLog& log();

// The text of a caught error, for the failure lines.
Text error_text(const std::exception& error);

}  // namespace kx::vendorgallery

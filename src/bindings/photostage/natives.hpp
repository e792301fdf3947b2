// The module's debug log and the registration of its operations.
#pragma once

#include "bindings/common/pybind.hpp"
#include "deskops/debug_log.hpp"

namespace kx::photostage::bind {

kx::deskops::DebugLog& log();
void bind_preview(pyb::module_& m);

}  // namespace kx::photostage::bind

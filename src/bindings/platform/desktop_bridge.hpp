// The platform backend of the extension modules on this machine: every call
// is forwarded, under the GIL, to the Python backend in force
// (`kestrix._platform.current()`: the simulated desktop once a test has
// installed one), so that C++ modules and the package's Python modules act
// on one and the same desktop.
#pragma once

#include "bindings/common/pybind.hpp"

namespace kx::bind {

// Installs the bridge as this module's platform backend; call once from the
// module's init function.
void install_desktop_bridge();

// Maps NoDesktopError to kestrix._platform.NoDesktopError, and a missing
// control (a control argument of None) to TypeError, for the calling
// module (other PlatformErrors reach Python as RuntimeError).
void register_platform_errors();

}  // namespace kx::bind

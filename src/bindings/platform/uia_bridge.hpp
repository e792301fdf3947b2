// The UI Automation backend of the extension modules on this machine: every
// control wraps a control of the Python layer `kestrix.uia`, so C++ modules
// and Python code drive the same element trees.
#pragma once

#include "bindings/common/pybind.hpp"
#include "platform/uia.hpp"

namespace kx::bind {

// Installs the bridge as this module's UI Automation backend; call once
// from the module's init function.
void install_uia_bridge();

// A `kestrix.uia` control handed over by Python as a platform control (None
// gives null), and a platform control back as the very Python object it
// wraps (null gives None). Call with the GIL held.
platform::uia::ControlPtr control_from_python(pyb::object control);
pyb::object control_to_python(const platform::uia::ControlPtr& control);

}  // namespace kx::bind

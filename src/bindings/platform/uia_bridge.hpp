// The UI Automation backend of the extension modules on this machine: every
// control wraps a control of the Python layer `kestrix.uia`, so C++ modules
// and Python code drive the same element trees.
#pragma once

namespace kx::bind {

// Installs the bridge as this module's UI Automation backend; call once
// from the module's init function.
void install_uia_bridge();

}  // namespace kx::bind

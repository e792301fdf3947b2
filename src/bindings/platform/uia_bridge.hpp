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

// A `kestrix.uia` control handed over by Python as a platform control, and
// a platform control back as the very Python object it wraps (null gives
// None). Call with the GIL held.
//
// A control argument of None gives a missing control, never null: each of
// its calls raises NoControlError, so a step reads it as a vanished element
// and answers with its failure value (or the error reaches the caller).
// Where None has a meaning of its own ("no control"), take the argument with
// optional_control_from_python, which gives null for None.
platform::uia::ControlPtr control_from_python(pyb::object control);
platform::uia::ControlPtr optional_control_from_python(pyb::object control);
// A control argument that nothing can stand for: None is a TypeError that
// names `parameter` ("Moments() parameter 'control'").
platform::uia::ControlPtr required_control_from_python(pyb::object control, const char* parameter);
pyb::object control_to_python(const platform::uia::ControlPtr& control);

}  // namespace kx::bind

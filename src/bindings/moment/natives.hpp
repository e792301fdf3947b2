// The native operations of kestrix.ui.moment, registered per concern on
// the module's private native module.
#pragma once

#include "bindings/common/pybind.hpp"
#include "bindings/platform/uia_bridge.hpp"
#include "uiwindows/moments_post.hpp"

namespace kx::uiwindows::bind {

void bind_window(pyb::module_& native);  // MomentsWnd
void bind_post(pyb::module_& native);    // Moments

// A control attribute of a window object, as a platform control.
inline ControlPtr control_attr(pyb::handle owner, const char* name) {
  return kx::bind::control_from_python(owner.attr(name));
}

}  // namespace kx::uiwindows::bind

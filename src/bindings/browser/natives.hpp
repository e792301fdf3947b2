// The native operations of kestrix.ui.browser.
#pragma once

#include "bindings/common/pybind.hpp"

namespace kx::uiwindows::bind {

void bind_browser(pyb::module_& native);  // ZoBrowser

}  // namespace kx::uiwindows::bind

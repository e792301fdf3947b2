// Registration of the album downloader's operations on its native module,
// and the module's namespace, where the operations find the functions the
// module imported at load.
#pragma once

#include "bindings/common/pybind.hpp"

namespace kx::vendorgallery::bind {

// The module's globals (looked up at each call, so rebinding a name counts).
pyb::object module_attr(const char* name);

void bind_windows(pyb::module_& m);
void bind_dialog(pyb::module_& m);
void bind_harvest(pyb::module_& m);
void bind_page(pyb::module_& m);

}  // namespace kx::vendorgallery::bind

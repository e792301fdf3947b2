#pragma once

#include "bindings/common/pybind.hpp"

// Adds the submodule `uia` (the C++ UI Automation interface) to `m`.
void bind_uia(pybind11::module_& m);

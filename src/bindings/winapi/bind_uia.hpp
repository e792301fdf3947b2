#pragma once

#include <pybind11/pybind11.h>

// Adds the submodule `uia` (the C++ UI Automation interface) to `m`.
void bind_uia(pybind11::module_& m);

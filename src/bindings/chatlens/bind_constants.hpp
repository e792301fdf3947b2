// Binds the analyser's module constants into the module namespace.
#pragma once

#include "bindings/common/pybind.hpp"

namespace kx::bind::chatlens {

// Inserts every module constant into `ns`, in binding order, as the Python
// object its kind names: re.Pattern objects compiled by Python's `re` from
// the same source text and flags as the C++ patterns, tuples, frozensets, a
// dict, and numbers as int or float.  Raises (through pybind11) when a
// pattern does not compile on the Python side.
void bind_constants(pyb::dict ns);

}  // namespace kx::bind::chatlens

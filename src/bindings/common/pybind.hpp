// The one include every binding file starts with.  The C++ core keeps its
// Python-semantics helpers in `kx::py`, so pybind11 goes by `pyb` here.
#pragma once

#include <pybind11/pybind11.h>

#include "bindings/common/text_caster.hpp"  // before any use of the str caster

#include <pybind11/stl.h>

namespace pyb = pybind11;

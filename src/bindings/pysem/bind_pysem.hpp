// The parts of the kestrix._pysem test module, one per concern.
#pragma once

#include <pybind11/pybind11.h>

#include "bindings/pysem/text_caster.hpp"

namespace kx::bind {

void bind_text(pybind11::module_& m);
void bind_regex(pybind11::module_& m);
void bind_number(pybind11::module_& m);
void bind_format(pybind11::module_& m);

}  // namespace kx::bind

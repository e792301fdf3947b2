// The parts of the kestrix._pysem test module, one per concern.
#pragma once

#include "bindings/common/pybind.hpp"
#include "bindings/common/text_caster.hpp"

namespace kx::bind {

void bind_text(pyb::module_& m);
void bind_regex(pyb::module_& m);
void bind_number(pyb::module_& m);
void bind_format(pyb::module_& m);

}  // namespace kx::bind

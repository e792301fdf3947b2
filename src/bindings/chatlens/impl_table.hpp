// The chatlens implementation table: the shared table type, with the
// record casters that its implementations use.
#pragma once

#include "bindings/common/impl_table.hpp"
#include "bindings/chatlens/record_casters.hpp"
#include "bindings/common/casters.hpp"
#include "bindings/common/pybind.hpp"

namespace kx::bind::chatlens {

using ImplTable = kx::bind::ImplTable;

}  // namespace kx::bind::chatlens

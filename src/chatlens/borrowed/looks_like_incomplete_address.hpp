// Borrowed until the item-repair code lands: an address that reads cut short.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool looks_like_incomplete_address(py::TextView name);

}  // namespace kx::chatlens

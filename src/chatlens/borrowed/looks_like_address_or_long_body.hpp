// Borrowed until the quote/merge code lands: a long text, or one that reads like a postal address.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool looks_like_address_or_long_body(py::TextView name);

}  // namespace kx::chatlens

// A parsed quote author that cannot be a name: empty, a lone bracket or colon,
// a video duration, one or two digits, or a short text that is no nickname.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool is_invalid_quote_author(py::TextView author);

}  // namespace kx::chatlens

// The album's current/total counter ("1/9").
#pragma once

#include <optional>

#include "common/pysem/text.hpp"

namespace kx::vendorgallery {

// The total of a "current/total" text (blanks around either part allowed,
// decimal digits of any script), or nullopt.
std::optional<long long> parse_vendor_gallery_counter(const kx::py::Text& text);

}  // namespace kx::vendorgallery

// Borrowed from item geometry clean-up until its own lands: the side
// ("left" or "right") of a media block from its local centre x and, when
// given, its local edges.
#pragma once

#include <optional>

#include "common/pysem/text.hpp"

namespace kx::chatlens {

py::Text media_side_from_x(double cx, double img_w, std::optional<double> lx1 = std::nullopt,
                           std::optional<double> lx2 = std::nullopt);

}  // namespace kx::chatlens

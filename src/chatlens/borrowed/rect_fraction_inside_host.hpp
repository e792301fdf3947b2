// Borrowed from sender attribution and file cards until its own lands:
// the share of `inner`'s area that lies inside `host`.
#pragma once

#include "common/geom.hpp"

namespace kx::chatlens {

double rect_fraction_inside_host(FRect inner, FRect host);

}  // namespace kx::chatlens

// Borrowed copy until the geometry clean-up lands: the vertical gap that
// still joins two OCR lines into one cluster.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The larger of `fallback` and 1.55 x the median height of the lines taller
// than 4 px (the upper middle value for an even count); `fallback` without
// such lines.
double estimate_merge_gap(const Boxes& boxes, double fallback = 28.0);

}  // namespace kx::chatlens

// The vertical gap below which OCR lines form one row: 1.55 times a
// typical line height, never below the caller's floor.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The upper median of the heights over 4 px times 1.55 when that exceeds
// `fallback`; else `fallback`.
double estimate_merge_gap(const Boxes& boxes, double fallback = 28.0);

}  // namespace kx::chatlens

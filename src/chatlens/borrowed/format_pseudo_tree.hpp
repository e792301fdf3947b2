// Borrowed until the tree renderer lands: the pseudo control tree text.
#pragma once

#include "chatlens/core/records.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

inline constexpr py::TextView kTreeIndent = U"                              ";  // thirty blanks

Text format_pseudo_tree(const Items& items, TextView mode, IRect list_rect, TextView indent = kTreeIndent);

}  // namespace kx::chatlens

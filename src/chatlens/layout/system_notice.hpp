// System notices of a chat view (joins, recalls, pats, new group names):
// by text alone, and as a wide centred bar.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool is_system_text(py::TextView text);
// A wide, centred notice line (cx, x1, x2 and img_w in one frame).
bool looks_like_center_system_bar(py::TextView text, double cx, double x1, double x2, double img_w);

}  // namespace kx::chatlens

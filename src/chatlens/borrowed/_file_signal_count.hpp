// Borrowed copy until the geometry clean-up lands: how many of a block's
// lines carry a file extension, a file size or a file name.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

int file_signal_count(const Boxes& text_boxes);

}  // namespace kx::chatlens

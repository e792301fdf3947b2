// Borrowed until the tree renderer lands: a stand-alone sender nickname row
// that the message tree does not show.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool should_hide_sender_row(const PseudoItem& it);

}  // namespace kx::chatlens

// Nickname rows the view's top edge cut: a row whose box runs into the
// top edge and is clearly lower than the other nickname rows shows only
// part of its glyphs, and its reading is a guess no reader of the screen
// would make.  The messages under it have no sender a reader could name.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The boxes less the nickname rows cut by the view's top edge; a view with
// no other nickname row to measure against keeps its rows.
Boxes flat_ocr_drop_cut_nickname_rows(const Boxes& boxes);

}  // namespace kx::chatlens

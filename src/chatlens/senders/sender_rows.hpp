// Nickname rows inside a tall rect: received messages of another sender
// start below such a row, so a tall block that holds one is several
// messages; and the cut of a rect at those rows.
#pragma once

#include <utility>
#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

using RowSpan = std::pair<double, double>;  // (top, bottom), local pixels

// One nickname row with the sender it names (normal form).
struct SenderRow {
  double top = 0.0;
  double bottom = 0.0;
  Text sender;
};

// The nickname rows among `boxes` that lie inside the rect, away from its
// top and bottom margins, in the left (received) column; top to bottom.
// A rect under 180 px high has none.  `img_w` 0 means no width is known.
std::vector<SenderRow> interior_sender_row_lines(double lx1, double ly1, double lx2, double ly2, const Boxes& boxes,
                                                 int img_w);
std::vector<RowSpan> interior_sender_rows_in_local_rect(double lx1, double ly1, double lx2, double ly2,
                                                        const Boxes& boxes, int img_w);

// The rect cut into stacked pieces at the rows (in any order): each row
// ends the piece above it 2 px over its top and starts the next 2 px under
// its bottom; pieces under `min_seg_h` are left out.  Two pieces or more,
// else empty.
std::vector<IRect> split_local_rect_at_sender_rows(double lx1, double ly1, double lx2, double ly2,
                                                   const std::vector<RowSpan>& sender_rows, double min_seg_h = 72);

}  // namespace kx::chatlens

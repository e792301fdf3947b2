// Received pictures and videos sit in the left bubble column, right of the
// sender's avatar.  A block detected too far right snaps back to that
// column, estimated from the left text messages that hug the left edge.
#pragma once

#include <optional>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The local x of the left bubble column (the upper median of the left edges
// of left messages near the left edge), or nullopt when none qualifies.
std::optional<double> infer_chat_bubble_left_x(const Items& items, IPoint origin, int img_w);

// Left media items starting more than 36 px right of the column moved to
// start 2 px left of it, width kept; nullopt (the input itself) when the
// width is 0 or less or the column is unknown.
std::optional<ItemSlots> snap_left_media_to_chat_column_slots(const Items& items, IPoint origin, int img_w);
Items snap_left_media_to_chat_column(const Items& items, IPoint origin, int img_w);

// "left" or "right" for a media block: the media column rule when both
// local edges and a width are known, else the midline.
Text media_side_from_x(double cx, int img_w, std::optional<double> lx1 = std::nullopt,
                       std::optional<double> lx2 = std::nullopt);

}  // namespace kx::chatlens

// Small pieces the repair and media passes share: item kinds by role, the
// positions of some items in a list and the list without some positions,
// the rect of two stacked items joined, and the sender test of a pair.
#pragma once

#include <cstddef>
#include <set>
#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// A picture, a video, or a media block not yet told apart.
bool is_media_item(const PseudoItem& it);
bool is_picture_or_video(const PseudoItem& it);
// A received text message.
bool is_left_message(const PseudoItem& it);

// Positions of the items for which `pred` holds, ascending.
std::vector<std::size_t> positions_where(const Items& items, bool (*pred)(const PseudoItem&));
// The items whose positions are not in `dropped`, in order.
Items without_positions(const Items& items, const std::set<std::size_t>& dropped);

// Two stacked items as one: (smaller x1, upper's top, larger x2, lower's bottom).
IRect stacked_union(const IRect& upper, const IRect& lower);
// Both items name a sender and the two differ.
bool senders_conflict(const PseudoItem& a, const PseudoItem& b);

}  // namespace kx::chatlens

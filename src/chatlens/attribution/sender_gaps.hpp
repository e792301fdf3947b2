// How far below a nickname row a message may start and still belong to it.
#pragma once

#include <optional>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// 72 for an item not on the left; 160 for a left picture, video or media
// item; 120 for a left file message; 88 for any other left item.
int sender_attach_gap(const PseudoItem& it);

// The gap from the line's bottom down to `bubble_ly1` when it lies within
// [min_gap, max_gap] (defaults -4.0 and 48.0); nullopt for an empty line or
// a gap out of range.
std::optional<double> sender_line_above_bubble_gap(const Boxes& line, double bubble_ly1,
                                                   std::optional<double> min_gap = std::nullopt,
                                                   std::optional<double> max_gap = std::nullopt);

}  // namespace kx::chatlens

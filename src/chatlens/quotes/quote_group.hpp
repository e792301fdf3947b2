// A quote bubble cut into several items: do two items stand in one bubble
// column, is a text only a card title, and does a group already hold a
// quote block together with its reply.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Enough horizontal overlap for lines of one bubble, or left edges at most
// 24 px apart.
bool same_quote_bubble_column(const PseudoItem& a, const PseudoItem& b);
// One token of at most 18 ideographs, ASCII letters, digits, dots and
// hyphens, without sentence punctuation or the words 你您这那试着.
bool looks_like_card_title_only(py::TextView text);
// The group holds a picture and a reply body, an author line with a long
// quoted text, or an author line and a long body line.
bool quote_coalesce_group_complete(const Items& group);

}  // namespace kx::chatlens

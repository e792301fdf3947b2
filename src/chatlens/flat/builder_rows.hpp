// The flat tree's line records: a content row (box, text, role) and a
// picture text (box, text), as the line walk collects them.
#pragma once

#include <tuple>
#include <utility>
#include <vector>

#include "chatlens/core/records.hpp"
#include "chatlens/flat/rows.hpp"  // ContentRow(s), ImageText(s)

namespace kx::chatlens {

// "message" (left) or "message_right": a body line of a bubble.
inline bool is_message_role(const py::Text& role) { return role == U"message" || role == U"message_right"; }

// The rows' texts, stripped, empty ones left out.
std::vector<py::Text> content_row_texts(const ContentRows& rows);
// The rows sorted stably by (box y1, box x1).
ContentRows sorted_by_position(ContentRows rows);

}  // namespace kx::chatlens

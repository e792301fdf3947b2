// The flat tree's line records: a content row (box, text, role) and a
// picture text (box, text), as the line walk collects them.
#pragma once

#include <tuple>
#include <utility>
#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

using ContentRow = std::tuple<OcrBox, py::Text, py::Text>;
using ContentRows = std::vector<ContentRow>;
using ImageText = std::pair<OcrBox, py::Text>;
using ImageTexts = std::vector<ImageText>;

// "message" (left) or "message_right": a body line of a bubble.
inline bool is_message_role(const py::Text& role) { return role == U"message" || role == U"message_right"; }

// The rows' texts, stripped, empty ones left out.
std::vector<py::Text> content_row_texts(const ContentRows& rows);
// The rows sorted stably by (box y1, box x1).
ContentRows sorted_by_position(ContentRows rows);

}  // namespace kx::chatlens

// The records the flat tree's passes hand each other: a content row
// (box, text, role), one body line of a sender segment with the role the
// builder gave it, and an image text (box, text), a line judged to be print
// on a picture.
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

inline const OcrBox& row_box(const ContentRow& r) { return std::get<0>(r); }
inline const Text& row_text(const ContentRow& r) { return std::get<1>(r); }
inline const Text& row_role(const ContentRow& r) { return std::get<2>(r); }

// The two roles of a bubble's body line: received (left) and sent (right).
inline constexpr TextView kRoleMessage = U"message";
inline constexpr TextView kRoleMessageRight = U"message_right";

inline bool is_body_role(TextView role) { return role == kRoleMessage || role == kRoleMessageRight; }

// The texts of rows, as the file-card tests read them.
std::vector<Text> texts_of_rows(const ContentRows& rows);
std::vector<Text> texts_of_rows(const ImageTexts& texts);
std::vector<Text> texts_of_rows(const Boxes& boxes);

// Stable sort by (y1, x1) of the row's box.
void sort_rows_by_position(ContentRows& rows);

}  // namespace kx::chatlens

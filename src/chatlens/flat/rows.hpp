// The records the flat tree's passes hand each other: a content row (one
// body line of a sender segment with the role the builder gave it) and a
// picture text (a line judged to be print on a picture).
#pragma once

#include <optional>
#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The two roles of a bubble's body line: received (left) and sent (right).
inline constexpr TextView kRoleMessage = U"message";
inline constexpr TextView kRoleMessageRight = U"message_right";

inline bool is_message_role(TextView role) { return role == kRoleMessage || role == kRoleMessageRight; }

// A line's text; none is read as the empty text wherever it is tested, and a
// row passed on keeps its text as it came.
using LineText = std::optional<Text>;

inline Text stripped(const LineText& t) { return t ? py::strip(*t) : Text(); }

struct ContentRow {
  OcrBox box;
  LineText text;
  Text role;
  friend bool operator==(const ContentRow&, const ContentRow&) = default;
};
using ContentRows = std::vector<ContentRow>;

struct PictureText {
  OcrBox box;
  LineText text;
  friend bool operator==(const PictureText&, const PictureText&) = default;
};
using PictureTexts = std::vector<PictureText>;

// The texts of rows, as the file-card tests read them.
std::vector<LineText> row_texts_of(const ContentRows& rows);
std::vector<LineText> row_texts_of(const PictureTexts& texts);
std::vector<LineText> row_texts_of(const Boxes& boxes);

// Stable sort by (y1, x1) of the row's box.
void sort_rows_by_position(ContentRows& rows);

}  // namespace kx::chatlens

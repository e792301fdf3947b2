// Letter avatars of the session list.  A chat without a picture shows the
// first character of its title, large and white on a coloured tile, where
// the picture would be; OCR reads that character as a line of its own
// ("项" left of "项目群"), which must not join the row's title nor count
// as one of the row's text lines.
#pragma once

#include <optional>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The column of the rows' titles and previews.
struct TextColumn {
  double left = 0.0;         // where the titles and previews begin
  double line_height = 0.0;  // the height of one of their lines
};

// The text column of the lines (every line but the rows' times, right of
// `time_cut`); nullopt with too few lines to tell it.
std::optional<TextColumn> session_text_column(const Boxes& boxes, double time_cut);

// The lines without the glyphs read on letter avatars, in input order.
// `time_cut` is the x right of which a time text counts as a row's time
// (0 for every time text).
Boxes drop_letter_avatar_glyphs(const Boxes& boxes, double time_cut);

}  // namespace kx::chatlens

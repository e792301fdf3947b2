#include "chatlens/lists/session_avatars.hpp"

#include <algorithm>
#include <vector>

#include "chatlens/lists/session_badges.hpp"
#include "chatlens/text/text_tests.hpp"

namespace kx::chatlens {
namespace {

// A letter avatar shows one character; OCR may add a stray mark to it.
constexpr std::size_t kAvatarGlyphMaxChars = 2;
// The text column needs this many lines before the lines left of it can be told apart.
constexpr std::size_t kMinColumnLines = 2;
// A letter avatar's glyph stands in the middle of the avatar; the unread
// badge sits on the avatar's right edge, next to the text column.  A count
// line whose centre stands farther left of the column than this many text
// line heights is a digit on a letter avatar ("1" of "139****5521"), not a badge.
constexpr double kAvatarGlyphOffsetInLines = 1.5;

double upper_median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The lines of the text column (titles, previews, the fold row): every
// line but the rows' times.
Boxes text_column_lines(const Boxes& boxes, double time_cut) {
  Boxes out;
  for (const OcrBox& b : boxes)
    if (!(b.cx() > time_cut && reads_as_session_time(b.text))) out.push_back(b);
  return out;
}

// Titles and previews all begin at the column's left edge and outnumber
// whatever stands left of it (at most a glyph and a badge per row of two
// text lines), so the upper median of the line starts is that edge.
TextColumn text_column(const Boxes& lines) {
  std::vector<double> lefts, heights;
  for (const OcrBox& b : lines) lefts.push_back(b.x1);
  const double left = upper_median(lefts);
  for (const OcrBox& b : lines)
    if (b.x1 >= left) heights.push_back(b.h());
  return {left, upper_median(heights)};
}

// Is `b` the glyph of a letter avatar: a line of one or two characters
// that ends left of the text column, and when it reads as a count, one
// centred well left of the column (a badge's stands close to it)?
bool is_letter_avatar_glyph(const OcrBox& b, const TextColumn& column) {
  const Text text = py::strip(b.text);
  if (text.empty() || text.size() > kAvatarGlyphMaxChars || b.x2 >= column.left) return false;
  if (!parse_badge_count(text)) return true;
  return column.left - b.cx() > column.line_height * kAvatarGlyphOffsetInLines;
}

}  // namespace

std::optional<TextColumn> session_text_column(const Boxes& boxes, double time_cut) {
  const Boxes lines = text_column_lines(boxes, time_cut);
  if (lines.size() < kMinColumnLines) return std::nullopt;
  return text_column(lines);
}

Boxes drop_letter_avatar_glyphs(const Boxes& boxes, double time_cut) {
  const std::optional<TextColumn> column = session_text_column(boxes, time_cut);
  if (!column) return boxes;
  Boxes out;
  for (const OcrBox& b : boxes)
    if (!is_letter_avatar_glyph(b, *column)) out.push_back(b);
  return out;
}

}  // namespace kx::chatlens

#include "chatlens/flat/content_merge.hpp"

#include <algorithm>

#include "chatlens/flat/file_card_rows.hpp"
#include "chatlens/flat/quote_groups.hpp"

namespace kx::chatlens {
namespace {

constexpr double kBubbleGapLines = 1.0;  // line heights between two bubbles' rows
constexpr double kQuotedTextReplyMaxGapLines = 2.0;  // line heights from a quoted text to its reply

// The run's file card as one row, or nullopt when it is no file card or
// joins to nothing.
std::optional<ContentRow> file_card_row(const ContentRows& run) {
  if (!rows_look_like_file_card(run)) return std::nullopt;
  std::vector<Text> texts;
  Boxes boxes;
  double score = row_box(run.front()).score;
  for (const ContentRow& r : run) {
    texts.push_back(py::strip(row_text(r)));
    boxes.push_back(row_box(r));
    score = std::min(score, row_box(r).score);
  }
  const Text joined = flat_ocr_join_file_card_texts(texts);
  if (joined.empty()) return std::nullopt;
  return ContentRow{flat_ocr_union_boxes(boxes, joined, score), joined, row_role(run.front())};
}

// Is there a gap between two rows wider than a line?  The lines of one
// bubble stand a few pixels apart; between two bubbles lie both bubbles'
// padding and the gap between messages.
bool wide_gap_between(const ContentRow& above, const ContentRow& below) {
  const OcrBox& a = row_box(above);
  const OcrBox& b = row_box(below);
  const double line_h = std::max(a.y2 - a.y1, b.y2 - b.y1);
  return b.y1 - a.y2 > line_h * kBubbleGapLines;
}

// A quoted text stands about a line above its reply; a row farther down
// belongs to the next bubble (the reply went unread).  Only a quoted
// picture, which no row reads, parts the author line from the reply by
// more.
bool beyond_reply_gap(const ContentRow& quoted, const ContentRow& below) {
  const OcrBox& a = row_box(quoted);
  const OcrBox& b = row_box(below);
  const double line_h = std::max(a.y2 - a.y1, b.y2 - b.y1);
  return b.y1 - a.y2 > line_h * kQuotedTextReplyMaxGapLines;
}

bool is_author_row(const ContentRow& r) { return flat_ocr_is_quote_author_line(py::strip(row_text(r))); }

// Was a quoted text read between the author row and `end` (on the author
// row itself after its colon, or on rows below it)?
bool quoted_text_read(const ContentRows& rows, std::size_t author, std::size_t end) {
  if (end - 1 > author) return true;
  const auto parsed = flat_ocr_parse_quote_author_line(py::strip(row_text(rows[author])));
  return parsed && !parsed->second.empty();
}

// The end of the bubble that begins at rows[i]: rows of its role up to a
// wide gap.  A quote bubble's upper block (the author line, the quoted text
// or thumbnail) may stand one wide gap above its reply; a quote whose reply
// was read already under its indented block ends at the next wide gap.
std::size_t bubble_end(const ContentRows& rows, std::size_t i) {
  bool quote_open = is_author_row(rows[i]);
  std::size_t author = i;
  std::size_t end = i + 1;
  for (; end < rows.size() && row_role(rows[end]) == row_role(rows[i]); ++end) {
    if (wide_gap_between(rows[end - 1], rows[end])) {
      if (!quote_open || is_author_row(rows[end])) break;
      if (quoted_text_read(rows, author, end) && beyond_reply_gap(rows[end - 1], rows[end])) break;
      quote_open = false;
    } else if (is_author_row(rows[end])) {
      quote_open = true;
      author = end;
    } else if (quote_open && flat_ocr_left_of_quote_block(rows[end], rows[author])) {
      quote_open = false;
    }
  }
  return end;
}

}  // namespace

ContentRows flat_ocr_merge_content_rows(const ContentRows& rows) {
  ContentRows out;
  std::size_t i = 0;
  while (i < rows.size()) {
    const ContentRow& row = rows[i];
    if (!is_body_role(row_role(row))) {
      out.push_back(row);
      ++i;
      continue;
    }
    const std::size_t end = bubble_end(rows, i);
    const ContentRows run(rows.begin() + static_cast<long>(i), rows.begin() + static_cast<long>(end));
    if (auto card = file_card_row(run)) out.push_back(*card);
    else out.push_back(flat_ocr_format_quote_group(run));
    i = end;
  }
  return out;
}

}  // namespace kx::chatlens

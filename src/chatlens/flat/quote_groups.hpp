// Quote replies in the flat tree: the author line of a quote block
// ("author: quoted text") and the formatter that turns one bubble's lines
// into the client's quote sentence
//   reply + " 引用 " + author + " 的消息 : " + quoted
// (quoted "图片" when the quoted message is a picture).
#pragma once

#include <optional>
#include <utility>

#include "chatlens/flat/rows.hpp"

namespace kx::chatlens {

// Plainly no name: empty, a bracket or colon, a duration, one or two
// digits, punctuation only.
bool flat_ocr_bad_quote_author(TextView author);

// (author, text after the colon) of an author line, or nullopt.
std::optional<std::pair<Text, Text>> flat_ocr_parse_quote_author_line(TextView text);
bool flat_ocr_is_quote_author_line(TextView text);

// A row that starts left of the quote block's author line: the bubble's own
// text column, where the reply stands when the quote panel sits inside the
// bubble, indented.  Once it is read the quote has its reply.
bool flat_ocr_left_of_quote_block(const ContentRow& row, const ContentRow& author);

// A new box around `boxes` (not empty) with the given text and score.
OcrBox flat_ocr_union_boxes(const Boxes& boxes, TextView text, double score);

// One bubble's rows (not empty, one role, top to bottom) as one row: the
// quote sentence when an author line is found (the reply above it or, in
// the bubble's own text column left of the quote block, below it), else the
// lines concatenated.  A row that runs on past its colon with no reply
// above or below is a paragraph's first clause, no author line.
ContentRow flat_ocr_format_quote_group(const ContentRows& group);

}  // namespace kx::chatlens

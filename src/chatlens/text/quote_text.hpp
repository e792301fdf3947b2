// Text tests of quote blocks: author lines, quote-block lines, messages made
// only of @-mentions and texts that stand as a bubble of their own.  Pure
// functions of their texts; every length counts characters.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

// The joints of the quote-reply form: reply + kQuoteCiteJoint + author +
// kQuoteOfJoint + quoted text.
inline constexpr py::TextView kQuoteCiteJoint = U" 引用 ";
inline constexpr py::TextView kQuoteOfJoint = U" 的消息 : ";

// An author line with a remark in parentheses before a colon
// ("店长（售后）：已发货"), or a line over 10 characters with text after a colon.
bool is_quote_author_fragment(py::TextView text);
// A short author line: a name and an ASCII colon ("客服小助手:"), or a line
// ending in ":" whose name occurs (case-insensitively) in `item_name`.
bool is_quote_inline_author(py::TextView text, py::TextView item_name = U"");

// A line of a quote block: an author line, an @-mention that is not a
// message of mentions only, or a line ending in a colon.
bool looks_like_quote_block_line(py::TextView text);
// A name that opens with a quote's author line, its first word ("王芳:
// 这批货今天能发吗 好的", "我：样品已经寄出了…"); an @-mention is no author.
bool opens_with_quote_author_line(py::TextView name);
// Such a name that goes on after the author word, or a name in the
// quote-reply form ("可以 引用 我 的消息 : 样品已经寄出了"): a quote bubble's
// text of its own. Two of them one under the other are two quote bubbles.
bool holds_authored_quote(py::TextView name);
// A message made only of @-mentions ("@甲 @乙").
bool looks_like_standalone_at_message(py::TextView text);
// A link, a file name, or a sentence over 28 characters that is no
// quote-block line.
bool looks_like_standalone_bubble_text(py::TextView name);

}  // namespace kx::chatlens

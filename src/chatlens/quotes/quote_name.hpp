// The quote-reply Name: the reply, " 引用 ", the quoted author, " 的消息 : ",
// the quoted text and one trailing blank.  A text that holds "引用" anywhere
// already carries a quote tail and is never taken apart again.
#pragma once

#include <optional>
#include <tuple>

#include "common/pysem/text.hpp"

namespace kx::chatlens {

// (reply, author, quoted), the parts of a merged Name that OCR read quote
// block first ("作者：被引用的话 回复"); none when the Name cannot be read so.
using QuoteParts = std::tuple<py::Text, py::Text, py::Text>;
std::optional<QuoteParts> split_quote_reply_name_parts(py::TextView name);

// The Name in the quote-reply form when it splits and its author is valid;
// otherwise the cleaned Name plus one blank ("" for an empty Name).
py::Text format_quote_reply_name(py::TextView name);

// reply + " 引用 " + author + " 的消息 : " + quoted + " ", nothing trimmed.
py::Text plain_quote_reply_name(const QuoteParts& parts);
// The same three parts joined, stripped as a whole, then one blank.
py::Text trimmed_quote_reply_name(py::TextView reply, py::TextView author, py::TextView quoted);

}  // namespace kx::chatlens

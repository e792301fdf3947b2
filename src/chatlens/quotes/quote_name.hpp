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

// What the quote rules read of one Name, each worked out once: the Name
// without nickname tokens, its quote parts and its name-only quote form.
// The Name must outlive the reader.
class QuoteNameReader {
 public:
  explicit QuoteNameReader(py::TextView name) : name_(name) {}

  py::TextView name() const { return name_; }
  const py::Text& without_sender_tokens();
  const std::optional<QuoteParts>& parts();
  const py::Text& formatted();

 private:
  py::TextView name_;
  std::optional<py::Text> stripped_;
  std::optional<std::optional<QuoteParts>> parts_;
  std::optional<py::Text> formatted_;
};

// reply + " 引用 " + author + " 的消息 : " + quoted + " ", nothing trimmed.
py::Text plain_quote_reply_name(const QuoteParts& parts);
// The same three parts joined, stripped as a whole, then one blank.
py::Text trimmed_quote_reply_name(py::TextView reply, py::TextView author, py::TextView quoted);

}  // namespace kx::chatlens

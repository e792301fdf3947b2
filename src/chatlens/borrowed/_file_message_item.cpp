/*
 * Cleans a file card's joined text and wraps it in a message item.
 */
#include "chatlens/borrowed/_file_message_item.hpp"

#include "chatlens/intake/file_names.hpp"
#include "chatlens/intake/text_tests.hpp"

namespace kx::chatlens {

PseudoItem file_message_item(TextView joined, TextView aid, TextView side) {
  Text t = strip_leading_ocr_garbage(py::strip(joined));
  // Checked after the cleaning, so a text that is nothing but leading garbage gets the placeholder
  // name too.
  if (t.empty()) t = U"[文件]";
  PseudoItem it;
  it.name = normalize_file_message_name(t);
  it.class_name = U"Vodizu::ChatTextItemView";
  it.aid = Text(aid);
  it.side = Text(side);
  it.kind = U"message";
  return it;
}

}  // namespace kx::chatlens

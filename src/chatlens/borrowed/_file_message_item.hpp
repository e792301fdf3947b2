// The file message item built from a file card's OCR text.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Kind "message", class "Vodizu::ChatTextItemView", the file-message form
// of the text as its name ("[文件] " for no text), rect (0, 0, 0, 0).
PseudoItem file_message_item(TextView joined, TextView aid, TextView side);

}  // namespace kx::chatlens

// A received message whose Name begins with its sender's nickname (OCR read
// the nickname row and the first bubble line as one line): the nickname
// moves into extras "sender" and the Name keeps the message body.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The item itself when nothing moves; own (right) items never change.
PseudoItem apply_sender_to_item(const PseudoItem& it);

}  // namespace kx::chatlens

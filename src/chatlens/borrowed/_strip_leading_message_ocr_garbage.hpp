// What OCR read in front of a message's text: a time or duration, a fixed
// contact display name, a stray bracket.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Text strip_leading_message_ocr_garbage(TextView name);

}  // namespace kx::chatlens

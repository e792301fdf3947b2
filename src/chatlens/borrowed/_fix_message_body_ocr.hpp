// White space and the fixed misreadings of message bodies.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Text fix_message_body_ocr(TextView text);

}  // namespace kx::chatlens

// The better of two readings of one message.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Both readings cleaned; the second wins when clearly longer or richer in
// CJK text, or when the first stops at a comma, colon or 时候; else the first.
Text pick_better_message_text(TextView original, TextView crop);

}  // namespace kx::chatlens

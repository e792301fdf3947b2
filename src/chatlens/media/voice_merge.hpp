// A voice bubble's duration that OCR read as a line of its own folds into
// the item right below it: a voice or voice-like message becomes one voice
// item, a long plain message one message; and a bare-duration voice item
// joins the voice item after it.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items merge_voice_duration_fragments(const Items& items);
bool is_voice_duration_only_name(TextView name);
Items merge_consecutive_voice_items(const Items& items);

}  // namespace kx::chatlens

// The text of a voice bubble: a transcription mark, or a duration mark
// ("5\"", "12″") alone or at the start.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool looks_like_voice_bubble_text(py::TextView name);

}  // namespace kx::chatlens

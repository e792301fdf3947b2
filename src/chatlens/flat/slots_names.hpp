// Item names of the flat tree: the names the client's own tree gives voice,
// file and video messages, and short replies stripped of emoji noise.
// Pure text functions; none adds a trailing blank.
#pragma once

#include "common/pysem/text.hpp"

namespace kx::chatlens {

// The text stripped, inner white-space runs made one blank.
py::Text flat_ocr_normalize_spaces(py::TextView text);
// A common short reply or one of the one-word replies; never the empty text.
bool is_known_short_reply(py::TextView text);

py::Text flat_ocr_clean_emoji_noise_text(py::TextView text);
py::Text flat_ocr_format_voice_name(py::TextView text);
py::Text flat_ocr_format_file_name(py::TextView text);
py::Text flat_ocr_format_video_name(py::TextView dur);

}  // namespace kx::chatlens

// Yes/no tests on message text that several passes share: a quote author
// that is no author, voice-bubble text and whole voice bubbles, and a one-character "sender" that is
// really the wrapped last character of the message above.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool is_invalid_quote_author(TextView author);
bool looks_like_voice_bubble_text(TextView name);
// A voice bubble's duration with its sound-wave icon beside it, which OCR
// reads as brackets: 「12"(」, 「23" (」, 「)6"」.  The duration alone, else the text.
Text without_voice_wave_glyphs(const Text& text);
// A voice bubble's duration line as OCR reads it: one or two digits, with
// or without the seconds mark (", '', ', ″, ”, “), the sound wave read as
// glyphs before or after them ("·)55\"", "*) 28\"", ")}3", "“6 (", "21\" (t", "28\" (t=", " 7").  The
// duration as 「N"」, else "".  Only the pixels tell a bare number from a
// reply of one number.
Text read_voice_duration_line(const Text& text);
// Does the text hold a seconds mark (", ' or ″)?
bool has_seconds_mark(const Text& text);
// Is the item a voice bubble of its own: a duration with its seconds mark
// (32") in a rect as wide for its height as a drawn voice bubble?
bool is_whole_voice_bubble(const PseudoItem& it);
// `sender` is the candidate sender of items[item_idx].
bool is_message_tail_char_as_sender(TextView sender, int item_idx, const Items& items);

}  // namespace kx::chatlens

// Yes/no tests on message text that several passes share: a quote author
// that is no author, voice-bubble text and whole voice bubbles, and a one-character "sender" that is
// really the wrapped last character of the message above.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "chatlens/pixels/voice_wave.hpp"

namespace kx::chatlens {

bool is_invalid_quote_author(TextView author);
bool looks_like_voice_bubble_text(TextView name);
// A voice bubble's duration with its sound-wave icon beside it, which OCR
// reads as brackets: 「12"(」, 「23" (」, 「)6"」.  The duration alone, else the text.
// Only where no screenshot shows the wave (voice_wave_of decides where one does).
Text without_voice_wave_glyphs(const Text& text);
// Does the text hold a seconds mark (", ' or ″)?
bool has_seconds_mark(const Text& text);
// A line that holds one number of one or two digits and no more than a few
// glyphs besides (no ideograph): a duration, however the engine read the
// seconds mark and the sound wave beside it.  The duration as 「N"」, else "".
// Only the pixels tell such a line a voice bubble's label (voice_wave_of).
Text duration_among_glyphs(const Text& text);
// Is this a voice bubble: does the item's line hold a duration with the
// voice bubble's sound wave beside it?  The one answer, from the pixels
// (asked once per line within an analysis): the bubble and its label in
// local pixels, else none; none without an image.
std::optional<VoiceBubble> voice_wave_of(const PseudoItem& it, const cv::Mat& image, FPoint origin);
// Are both items voice messages whose names give two different durations
// (「语音 48" √转换完成」, 「语音 32" √转换完成」)?  Two voice bubbles, then,
// however alike their names read.
bool voice_durations_differ(const PseudoItem& a, const PseudoItem& b);
// Is the item a voice bubble of its own (32" beside its wave)?  Without the
// screenshot nothing tells, and the answer is no.
bool is_whole_voice_bubble(const PseudoItem& it, const cv::Mat& image, FPoint origin);
// `sender` is the candidate sender of items[item_idx].
bool is_message_tail_char_as_sender(TextView sender, int item_idx, const Items& items);

}  // namespace kx::chatlens

// Voice messages: their canonical name ("语音 6\" 你好 √转换完成 "), the
// test that two items sit directly one below the other in a column, and the
// pass that joins a voice bubble's lines and rebuilds voice-bubble items as
// voice items.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The gap two lines of one voice bubble keep at most, by default.
inline constexpr double kDefaultVoiceMaxGap = 28.0;

// The screenshot a voice pass looks at, if any: without one the passes
// read the texts and rects alone.
struct VoicePixels {
  const cv::Mat* image = nullptr;
  FPoint origin{};
  bool shown() const { return image != nullptr && !image->empty(); }
};

Text format_voice_message_name(TextView name);
// `a` above `b`: b starts between 6 px above and `max_gap` px below a's
// bottom, and they overlap by 18 % of the narrower width.
bool items_vertically_close(const PseudoItem& a, const PseudoItem& b, double max_gap = kDefaultVoiceMaxGap);
// The duration a voice item holds when it holds nothing else:
// 「语音 33" √转换完成 」 gives 「33"」, one with a transcript gives "".
Text bare_voice_duration(const PseudoItem& it);
// Does the voice item's name hold a duration (「语音 6" 你好 √转换完成 」 does,
// a transcript read apart from its bubble, 「语音 你好 √转换完成 」, does not)?
bool voice_name_holds_duration(const PseudoItem& it);
Items reclassify_voice_message_items(const Items& items);
// With the screenshot: a line that reads as a duration is voice when the
// sound wave shows beside it (it takes the bubble's rect), a bare number
// without the wave is a reply of one number.
Items reclassify_voice_message_items(const Items& items, const cv::Mat& image, FPoint origin);
// The voice item built from `source` with `name` (already canonical), `rect`
// and `extras`.
PseudoItem voice_item_from(const PseudoItem& source, Text name, IRect rect, DynMap extras);

}  // namespace kx::chatlens

// A voice bubble's duration that OCR read as a line of its own folds into
// the item right below it: a voice or voice-like message becomes one voice
// item, a long plain message one message; and a bare-duration voice item
// joins the voice item after it.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items merge_voice_duration_fragments(const Items& items);
// With the screenshot: a duration beside its sound wave is a whole voice
// bubble, and the text bubble below it stays a message of its own.
Items merge_voice_duration_fragments(const Items& items, const cv::Mat& image, FPoint origin);
bool is_voice_duration_only_name(TextView name);
Items merge_consecutive_voice_items(const Items& items);
// With the screenshot: the bounds in its measured look, and a voice item
// holding its own duration is the next voice message.
Items merge_consecutive_voice_items(const Items& items, const cv::Mat& image, FPoint origin);

}  // namespace kx::chatlens

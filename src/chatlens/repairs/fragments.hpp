// Pieces of one received message that OCR returned as items of their own
// rejoin the message above: continuation lines of one sender's bubble, and
// single wrapped ideographs.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items merge_message_continuation_fragments(const Items& items);
// The same, where the screenshot is at hand: two items that chat background
// parts are two bubbles and are never joined.
Items merge_message_continuation_fragments(const Items& items, const cv::Mat& image_bgr, FPoint origin);
Items merge_orphan_single_char_messages(const Items& items);
// The same, where the screenshot is at hand: a character that a band of the
// chat background parts from the message above is a bubble of its own (a
// run of one-character replies), never a wrapped line; so is the character
// below a voice bubble (its sound wave beside its duration).
Items merge_orphan_single_char_messages(const Items& items, const cv::Mat& image_bgr, FPoint origin);

}  // namespace kx::chatlens

// Two items of one chat bubble (the upper and the one just below it) as
// one new item: one text, the union rect, one class, kind, side and aid,
// and the extras of both.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Without a screenshot a text that reads as a file's name makes the pair a
// media block.
PseudoItem merge_message_pair(const PseudoItem& prev, const PseudoItem& cur);
// With the screenshot `bgr` (its top-left pixel at `origin`): a pair of
// messages whose text lies on one message bubble stays a message whatever
// its text reads like.
PseudoItem merge_message_pair_with_pixels(const PseudoItem& prev, const PseudoItem& cur, const cv::Mat& bgr, FPoint origin);

}  // namespace kx::chatlens

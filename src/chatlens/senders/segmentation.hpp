// The segmentation pass that gives received messages the nickname of the
// row above them, and the two clean-ups that drop nickname fragments and
// "sender" extras that do not belong.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items apply_left_sender_segmentation(const Items& items, const Boxes& boxes, FPoint origin, double img_w,
                                     const cv::Mat& image_bgr = cv::Mat());
// A left item that is a piece of a nickname row read as a message of its
// own.  Row rects come from `sender_rects`, else from `items`.
bool is_sender_row_inline_fragment(const PseudoItem& it, const Items& items = Items(),
                                   const std::vector<IRect>& sender_rects = {}, const cv::Mat& image_bgr = cv::Mat(),
                                   FPoint origin = {0.0, 0.0});
Items prune_sender_inline_fragments(const Items& items, const cv::Mat& image_bgr = cv::Mat(),
                                    FPoint origin = {0.0, 0.0});
Items sanitize_sender_fields(const Items& items, const cv::Mat& image_bgr = cv::Mat(), FPoint origin = {0.0, 0.0});

}  // namespace kx::chatlens

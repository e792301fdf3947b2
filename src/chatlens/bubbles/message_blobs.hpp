// The blocks of a chat screenshot that hold one message each: pictures and
// video thumbnails (the image-like rects) and chat bubbles found through a
// green mask (sent) and a white mask (received), as plain rects.
#pragma once

#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "common/geom.hpp"

namespace kx::chatlens {

// Image-like rects and bubble rects mixed without a tag, sorted by (y1, x1);
// empty without an image or for one under 40 x 20 pixels.
std::vector<IRect> detect_message_blobs(const cv::Mat& bgr);

// The blobs' bubble part, which needs no picture: the boxes of the green and
// the white bubble masks that pass the size floors (green first), before
// the avatar tiles, the height caps and the merging sort them out; empty as
// above.
std::vector<IRect> detect_bubble_colour_rects(const cv::Mat& bgr);

// Joins the pieces of one bubble or picture that the masks cut apart: rects
// of the same half of the chat that follow each other closely in y and line
// up horizontally; each rect is compared with the last entry only.
std::vector<IRect> merge_rects_same_side(const std::vector<IRect>& rects, int img_w, int y_gap = 8,
                                         std::optional<int> max_height = std::nullopt);

}  // namespace kx::chatlens

// Short chat bubbles (a reply of one or a few characters) found from their
// colours alone, for both clients: light blue and green sent bubbles and
// received bubbles slightly off the background in the left of the view.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

// Bubble rects (x2, y2 one past the bubble) sorted by (y1, x1), nested
// rects removed; empty without an image or for one under 40 x 20 pixels.
// Repeated calls on the same pixels share one detection.
std::vector<IRect> detect_short_text_bubble_rects(const cv::Mat& bgr);
// The blocks of the bubbles' colours that are a short bubble's size, in
// (y1, x1) order: the rects above before the avatar tiles and the words on
// the background are told from bubbles.  Shared alike.
std::vector<IRect> detect_short_bubble_sized_blocks(const cv::Mat& bgr);

// The same rects less those that lie on a nickname row's OCR line of
// `boxes` (the coloured company suffix of an enterprise member's row) or on
// a line that stands centred on the background (a notice's link word, a
// red packet's icon): the rects a crop reads as a reply.
std::vector<IRect> short_text_bubble_rects_off_nickname_rows(const cv::Mat& bgr, const Boxes& boxes);

}  // namespace kx::chatlens

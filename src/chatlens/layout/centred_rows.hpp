// Centred rows told by their pixels: a time row or a notice stands in the
// middle of the view with its text drawn straight on the chat background,
// or on a pale plate of its own that some looks draw behind it, where a
// message's text lies on its bubble's fill (the received or the own
// bubbles') and a caption on its picture.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "chatlens/pixels/text_bubble.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

// Does the text of `local` (a line's or a row's rect, local pixels, x2 and
// y2 exclusive) stand centred in the view on the chat background or on a
// centred row's plate: no fill around it, its middle near the view's and
// the background leading the pixels around its glyphs, or on a plate
// (`is_centred_plate`)?  False without a screenshot.
bool is_centred_row_on_background(const cv::Mat& bgr, IRect local);

// ... and with only the background beside it out to both sides of the
// view, as a time row or a notice stands alone on its rows (a session
// row's title has its avatar beside it; a plate's ends stand beside the
// text of a row on one).
bool is_lone_centred_row(const cv::Mat& bgr, IRect local);

// Is `fill` (the fill under a text or a block, as bubble_around_text reads
// it) one a centred row's plate shows: neither a received nor an own
// bubble's fill, pale beside the chat background (within a share of the
// way to the body text's ink, or to the far end of the grey scale where
// none was measured), and clear of the view's sides?
bool is_plate_fill(const cv::Mat& bgr, const TextBubble& fill);

// Is `local` (a text's or a block's rect) on a plate's fill, the rect or
// the columns it spans grown out to the background (the whole plate)
// centred in the view: a time row's or a notice's plate, a part of one,
// or its text (beside which a red packet's icon may stand)?
bool is_centred_plate(const cv::Mat& bgr, IRect local);

// Does the text of `local` stand on a message bubble's fill (a received or
// an own bubble's, as sits_on_message_fill reads it, keeping to a side of
// the view), not on a centred row's plate nor on a badge's or a picture's
// own plate: a message's text, whatever it reads?  False without a
// screenshot.
bool stands_on_message_fill(const cv::Mat& bgr, IRect local);

// Does any of `lines` (local pixels) stand on a message bubble's fill?
bool any_line_on_message_fill(const cv::Mat& bgr, const Boxes& lines);

}  // namespace kx::chatlens

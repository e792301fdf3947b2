// One detected block of a message-list screenshot (a picture-like texture
// area or a coloured bubble, with the OCR lines in it) named as close as the
// pixels and the text allow to what the client's own accessibility tree
// shows: a time, notice, voice, transfer, note, card, file, video, picture,
// other media, a text message, or a block it cannot read.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// A new item; its rect is left at (0, 0, 0, 0) for the caller to fill.
// `bgr` empty means no image.
PseudoItem classify_message_block(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr, int img_w);

}  // namespace kx::chatlens

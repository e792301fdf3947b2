// One detected block of a message-list screenshot (a picture-like texture
// area or a coloured bubble, with the OCR lines in it) named as close as the
// pixels and the text allow to what the client's own accessibility tree
// shows: a time, notice, voice, transfer, note, card, file, video, picture,
// other media, a text message, or a block it cannot read.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "chatlens/items/item_kinds.hpp"

namespace kx::chatlens {

// A new item; its rect is left at (0, 0, 0, 0) for the caller to fill.
// `bgr` empty means no image.
PseudoItem classify_message_block(IRect rect, const Boxes& ocr_boxes, const cv::Mat& bgr, int img_w);

// The block, which the engine read no line on, as the picture item
// classify_message_block makes of a picture (its side, class and count
// badge); its rect is left for the caller to fill.
PseudoItem picture_block_item(IRect rect, const cv::Mat& bgr, int img_w);

// Within an analysis, does the block hold several lines of small print: a
// picture of a page, a table or a screen, whatever fill its sheet shows?
// The ink of its lines of CJK glyphs (the block's OCR lines, local pixels)
// stands, at its median, well lower than the body's glyph height the look
// measured from the bubbles; the client draws every text bubble's lines in its one
// body font, and a quote reply's quoted lines, which stand lower than its
// reply, are no print (a table's rules may draw a quote's bar; no line of
// a table stands at the body's height).
bool holds_small_print(IRect rect, const Boxes& lines, const cv::Mat& bgr);


}  // namespace kx::chatlens

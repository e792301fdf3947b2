// Nickname rows kept as sender rows: rows injected for OCR nickname lines
// the list lacks, rows rebuilt and their nickname attached to the messages
// that follow them, and left nickname items turned into rows before every
// message is given its nearest sender.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/items/pass_result.hpp"

namespace kx::chatlens {

// The item rebuilt as a sender row of `sender`: kind "sender", extras
// exactly {"role": "sender_label", "sender": sender}, other fields kept.
PseudoItem as_sender_row(const PseudoItem& it, const Text& sender);
// Is the text at `rect` (screen) a piece of the nickname row `row` (a
// "sender" item): on the row's line, within its ends, reading as the start
// of the row's text?  The engine splits a nickname from its "@ …" suffix,
// and the piece is no message of its own.
bool is_piece_of_sender_row(const PseudoItem& row, IRect rect, TextView text);
bool is_piece_of_any_sender_row(const Items& items, IRect rect, TextView text);

PassResult attach_sender_labels_pass(const Items& items);
PassResult inject_sender_rows_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                   const cv::Mat& image_bgr = cv::Mat());
PassResult backfill_sender_from_labels_pass(const Items& items, const Boxes& boxes, FPoint origin, int img_w);

Items attach_sender_labels(const Items& items);
Items inject_sender_rows_from_ocr_boxes(const Items& items, const Boxes& boxes, FPoint origin, int img_w,
                                        const cv::Mat& image_bgr = cv::Mat());
Items backfill_sender_from_labels(const Items& items, const Boxes& boxes = {}, FPoint origin = {0.0, 0.0},
                                  int img_w = 0);

}  // namespace kx::chatlens

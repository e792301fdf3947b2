// The block drawn in an empty slot under a nickname (a picture, a sticker
// or a bubble that OCR did not read), measured from the pixels.
#pragma once

#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The first block of pixels unlike the chat background that starts just
// under the nickname (local pixels, x2 and y2 exclusive): rows from
// `slot_y1` down to `slot_y2`, columns from the nickname's left edge to the
// middle of the view.  nullopt when the slot is blank or the image empty.
std::optional<IRect> flat_ocr_slot_content_block(const cv::Mat& bgr, double sender_x1, double slot_y1,
                                                 double slot_y2, double img_w);

// The blocks of pixels unlike the chat background in the received column
// (from `x1` to the middle of the view), rows `y1` to `y2`, in order; blank
// rows part them.  With `off_measured_background` (and a measured look)
// every pixel that is not the measured background counts, a bubble's fill
// and a picture's white near the background's shade too.  Empty when the
// image is empty.
std::vector<IRect> flat_ocr_column_blocks(const cv::Mat& bgr, double x1, double y1, double y2, double img_w,
                                          bool off_measured_background = false);

// A sticker's largest side in px of the screenshot (72 px at 100 %, at the
// measured display scale).
double flat_ocr_sticker_max_side();

// Larger than any sticker: wider or taller than a sticker's largest side.
bool flat_ocr_block_exceeds_sticker(IRect block);

// Wider and taller than a sticker's largest side: a picture's size.
bool flat_ocr_block_is_picture_sized(IRect block);

}  // namespace kx::chatlens

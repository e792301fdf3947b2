// Is an OCR row a text bubble's line?  A bubble's text sits on one plain
// fill (the bubble's colour) all around it; the print on a picture sits on
// the picture's varied pixels.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Nearly every pixel of a thin ring just outside the row's box has one
// colour (false when the image is empty or the ring falls off it).
bool flat_ocr_row_on_plain_fill(const cv::Mat& bgr, const OcrBox& b);

// Does a block (local pixels) show a bubble's flat fill: most of its pixels
// near a few colours of its own, where a picture's texture leaves fewer?
bool flat_ocr_block_on_bubble_fill(const cv::Mat& bgr, IRect block);

}  // namespace kx::chatlens

// File cards: which column a card lies in, and whether a light card found in
// the pixels shows a sign of being a file.
//
// A card is (x1, y1, x2, y2) in screenshot-local pixels, right and bottom
// one past its last column and row.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

using Cards = std::vector<IRect>;

// "right" when the card's centre is at or right of 0.45 of the width.
Text side_for_card(IRect card, int img_w);

// The card shows a file extension, size or name in its OCR text, is a wide
// bar, or has a textured icon at its right end.  `img_w` is not read.
bool file_card_has_file_signals(IRect card, const Boxes& boxes, const cv::Mat& bgr = cv::Mat(), int img_w = 0);
// The cards, in order, that show a file signal.
Cards filter_valid_file_cards(const Cards& cards, const Boxes& boxes, const cv::Mat& bgr = cv::Mat(), int img_w = 0);

// Raises std::invalid_argument unless `bgr` is empty or an 8-bit
// three-channel image.
void require_bgr_or_empty(const cv::Mat& bgr, const char* what);

}  // namespace kx::chatlens

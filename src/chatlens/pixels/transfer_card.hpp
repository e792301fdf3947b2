// The card the client draws a money transfer on: a fill of its own, orange
// while the transfer waits and a paler orange once it is taken, with the
// transfer's icon and amount on it.  Neither a received nor an own bubble
// is ever drawn in such a warm, saturated colour, nor is the chat
// background, so the fill alone tells the card from a message bubble that
// holds a price; a photo's scatter of colours shows no single fill.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Is the colour (blue, green, red) a transfer card's orange: a hue from red
// to amber, clearly saturated, and light?
bool is_transfer_card_colour(const cv::Vec3b& p);

// Does the text of `local` (local pixels, x2 and y2 exclusive) sit on a
// transfer card: is the flat fill under it (bubble_around_text's) a
// transfer card's orange?  False without an image.
bool sits_on_transfer_card(const cv::Mat& bgr, IRect local);

}  // namespace kx::chatlens

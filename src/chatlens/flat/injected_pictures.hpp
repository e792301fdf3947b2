// Pictures of the flat tree that its slots missed: the blocks that the
// message-list analysis adds as pictures because no item stands for them
// (a picture the view's edge cut, one under a reply of the same sender),
// each given the sender of the nickname row above it.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// `items` in screen pixels, `boxes` local; `origin` the screen position of
// the screenshot.  An added picture takes the place of the guesses of the
// slot it lies in (a sticker or a reply read off its pixels); the list
// keeps its order, the pictures in reading order among it.
Items flat_ocr_with_injected_pictures(Items items, const cv::Mat& bgr, const Boxes& boxes, IPoint origin, int img_w);

}  // namespace kx::chatlens

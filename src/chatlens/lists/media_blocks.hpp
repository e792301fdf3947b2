// The pictures and videos a message-list screenshot shows as visual blocks:
// each block of a bubble's or a picture's pixels that is no small part of
// a larger picture and repeats no block taken before, named by the block
// classifier, a picture of print grown over its rows; then the pictures
// drawn straight on the background (a sticker's cut-out figure, an emoji,
// a flat colour) that no block gave; the light pictures whose ground all
// but fades into the background, each whole in place of the blocks of its
// parts; each picture grown over the lines of
// its print that its block stopped short of.  The message-list
// analysis makes its media items from them; the flat tree takes its
// pictures from the same answer.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"
#include "chatlens/intake/region_boxes.hpp"

namespace kx::chatlens {

struct MediaBlock {
  PseudoItem item;  // kind "image" or "video"; its rect left for the caller to set
  IRect rect;       // local pixels
  BoxIndices used;  // the lines of `boxes` the block's item takes
};

// The blocks in (y1, x1) order, then the pictures drawn on the background
// in theirs; empty without an image.  `image_like` is
// the screenshot's texture rects (bubbles/image_like.hpp).
std::vector<MediaBlock> find_media_blocks(const cv::Mat& bgr, const Boxes& boxes, int img_w, int img_h,
                                          const std::vector<IRect>& image_like);

}  // namespace kx::chatlens

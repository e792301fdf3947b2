// Pictures drawn straight on the chat background: a sticker's cut-out figure
// on its transparent ground, a big emoji face, a picture of one flat colour
// or a smooth gradient.  Their pixels are few of texture (flat areas, a
// line round the figure), so the texture map finds at most their outline;
// they are found as blocks of pixels that show none of the chat's fills,
// with the background all round them.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/page_look.hpp"

namespace kx::chatlens {

// Does `rect` hold a block drawn on the background: within an analysis,
// most of its pixels show none of the chat's fills and a thin ring round
// it (clipped to the image) shows the background?  A bubble's fill, a
// bubble's edge or text inside a bubble fails one or the other.  False for
// an unmeasured look.
bool is_cutout_block(const cv::Mat& bgr, cv::Rect rect, const PageLook& look);

// The boxes of the blocks off the background with the background all
// round them, whatever fills they show: of the pixels off the background,
// their thin strokes opened away, the boxes of the parts whose thin ring
// shows the background (a pale figure in a bubble's white, a bubble).
// Empty for an unmeasured look.
std::vector<cv::Rect> blocks_on_background(const cv::Mat& bgr, const PageLook& look);

// The boxes of such blocks: of the pixels off the background, their thin
// strokes (glyphs, a JPEG copy's ringing) opened away, the boxes of the
// parts that pass is_cutout_block (a bubble shows its fill).  Empty for an
// unmeasured look.
std::vector<cv::Rect> cutout_block_boxes(const cv::Mat& bgr, const PageLook& look);

}  // namespace kx::chatlens

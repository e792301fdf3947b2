// Picture and video thumbnails of a chat screenshot, found from texture
// alone: regions of high local grey-level variance that are large enough,
// not too wide, not a small near-square, and neither a green bubble nor a
// flat white area.
#pragma once

#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/bubbles/texture_map.hpp"
#include "chatlens/core/analysis_scope.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

// Local rects (x2, y2 exclusive) in ascending order of their tops; empty
// without an image.  Repeated calls on the same pixels share one detection.
std::vector<IRect> detect_image_like_rects(const cv::Mat& bgr);

// Pictures drawn straight on the background, with few colours of texture
// (bubbles/cutout_blocks.hpp: a sticker, a big emoji, a picture of one flat
// colour), that pass the size and colour tests of detect_image_like_rects
// and stand within the message columns (an avatar is such a block too).
// Local rects; empty without an image or a measured look.  A text bubble
// whose fill the look does not tell (a JPEG copy's) can be such a block:
// the caller keeps those the engine read no line on.
std::vector<IRect> pictures_drawn_on_background(const cv::Mat& bgr);

// The blocks off the background with the background all round them,
// within the message columns, that pictures_drawn_on_background does not
// give (a figure in a bubble's white or a pale colour, a bubble); the
// caller tells the figures by their drawing.  Local rects; empty without an image or a measured look.
std::vector<IRect> pale_blocks_on_background(const cv::Mat& bgr);

// The variance map detect_image_like_rects starts from, in `stripes` parts
// to work out side by side (bubbles/texture_map.hpp).
VarianceStripes image_texture_variance_stripes(const cv::Mat& bgr, int stripes);
// The texture mask detect_image_like_rects finds the pictures in, from that
// map once every stripe is worked out; and a mask so worked out ahead handed
// to `scope`, a memory of the analysis of `bgr`, where the detection takes
// it from.
cv::Mat image_texture_mask_of(const VarianceStripes& variance);
void remember_image_texture_mask(const cv::Mat& bgr, cv::Mat mask, AnalysisScope& scope);

// One pass in (y1, x1) order joining each rect to the group opened last when
// they are close in y and overlap or line up in x; stacked tall blocks stay
// apart, and no group grows taller than `max_height`.
std::vector<IRect> merge_rects(const std::vector<IRect>& rects, int y_gap = 12, double x_overlap_ratio = 0.35,
                               std::optional<int> max_height = std::nullopt);

}  // namespace kx::chatlens

// Rects of received pictures and videos: a small fragment takes its whole
// textured block, every media item's side is recomputed from its position,
// stray senders come off right-hand media, duplicates drop out; and narrow
// left media widen to the bubble column.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

class AnalysisContext;

bool parent_aligns_with_media_item(FRect parent, double ly1, double ly2);
// `image_like` empty: the blocks are detected from the image.
Items refine_left_media_rects(const Items& items, const cv::Mat& image_bgr, FPoint origin, double img_w,
                              const std::vector<IRect>& image_like = {});
Items refine_left_media_rects(const Items& items, AnalysisContext& ctx, FPoint origin, double img_w,
                              const std::vector<IRect>& image_like);
double infer_left_bubble_right_x(const Items& items, const Boxes& boxes, FPoint origin, double img_w);
Items expand_narrow_left_media_rects(const Items& items, FPoint origin, double img_w, const Boxes& boxes = {});
// With the screenshot (local): a narrow item grows only over the columns
// its picture fills, so a portrait picture keeps its own width.
Items expand_narrow_left_media_rects(const Items& items, FPoint origin, double img_w, const Boxes& boxes,
                                     const cv::Mat& image_bgr);

}  // namespace kx::chatlens

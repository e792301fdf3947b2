// Items from OCR lines: one column's lines clustered by rows, each message
// cluster turned into a time, a notice, a sender nickname row or a content
// item (voice, transfer, note, card, media or text message).
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// What the clustering of one screenshot reads besides the lines.
struct ClusterContext {
  int img_w = 0;
  int img_h = 0;
  FPoint origin;
  const std::vector<IRect>& media_rects;    // local rects of the picture and video items
  const std::vector<IRect>& covered_rects;  // local rects that already have an item
  const std::vector<IRect>& file_cards;     // local rects of the detected file cards
  const cv::Mat& image;                     // the screenshot (may be empty)
};

// Appends the items of one column's lines (in their order) to `items`.
void append_column_cluster_items(const Boxes& col_boxes, const ClusterContext& ctx, Items& items);

}  // namespace kx::chatlens

// A picture scrolled partly out of the chat view: what shows of it is a strip
// along the view's top or bottom edge, of any height and shape.
#pragma once

#include <opencv2/core.hpp>

#include "common/geom.hpp"

namespace kx::chatlens {

// The edge of the view that cuts `rect` (local, x2 and y2 exclusive): the
// rect reaches the image's top or bottom row.
enum class CutEdge { kNone, kTop, kBottom };
CutEdge view_edge_cutting(const cv::Mat& bgr, IRect rect);

// Is `rect` (local, x2 and y2 exclusive, clipped to the image) a picture cut
// by the view's top or bottom edge: it reaches that edge, is wider than a
// file card's icon, and a good part of it is darker than a bubble, unlike
// rows of text on the chat background or a bubble?
bool is_picture_cut_by_view_edge(const cv::Mat& bgr, IRect rect);

}  // namespace kx::chatlens

// Left nickname rows and the sender boundaries they set: where each
// nickname row of a group chat stands (top and bottom, screen pixels) and
// which nickname it carries, top-down.
#pragma once

#include <tuple>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// (sender, y1, y2): a nickname row's normalised nickname and its top and
// bottom in screen pixels.
using SenderBoundary = std::tuple<Text, int, int>;
using SenderBoundaries = std::vector<SenderBoundary>;

// A left item that is a standalone nickname row.
bool looks_like_left_nickname_row_item(const PseudoItem& it, const cv::Mat& image_bgr = cv::Mat(),
                                       FPoint origin = {0.0, 0.0});
// The boundaries of one screenshot, from the items and the OCR lines of the
// left column, ordered by top.
SenderBoundaries collect_left_sender_boundaries(const Items& items, const Boxes& boxes, FPoint origin,
                                                double img_w, const cv::Mat& image_bgr = cv::Mat());
// The rects of the items that are nickname rows, in item order.
std::vector<IRect> collect_sender_row_rects(const Items& items);
// The message rect lies on the nickname row's band.  Rects of real numbers
// are measured as they are.
bool rows_share_sender_line(FRect msg_rect, FRect sender_rect, double slack = 4);
inline bool rows_share_sender_line(IRect msg_rect, IRect sender_rect, int slack = 4) {
  return rows_share_sender_line(to_frect(msg_rect), to_frect(sender_rect), slack);
}
// The message rect starts just below the nickname row.
bool message_sits_below_sender_row(FRect msg_rect, FRect sender_rect, double max_gap = 52.0);
inline bool message_sits_below_sender_row(IRect msg_rect, IRect sender_rect, double max_gap = 52.0) {
  return message_sits_below_sender_row(to_frect(msg_rect), to_frect(sender_rect), max_gap);
}
// A candidate text may name a nickname row's boundary.
bool is_valid_sender_boundary_name(TextView name);
// (score, length): external-contact names first, then names with "@", then
// names with CJK characters; the longer name among equals.
std::pair<int, int> sender_boundary_rank(TextView name);

}  // namespace kx::chatlens

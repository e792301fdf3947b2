// The three-column model of a chat view: received messages hug the left
// edge, own messages the right edge, times and notices sit centred.  Column
// rules work in screenshot-local pixels (0..img_w); item rects are screen
// pixels and are made local with the capture origin first.
#pragma once

#include <optional>
#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {


// Column edges measured on one screenshot: with avatars beside the messages
// a bubble's body starts right of the left avatars and ends left of the
// right ones, further in than the fixed shares of the width put them.  An
// unset edge keeps the fixed share.
struct MeasuredColumnEdges {
  double img_w = 0;
  std::optional<double> left_edge_max, right_edge_min;
  // The avatar strips themselves: the left avatars end at `left_avatar_x2`,
  // the right ones start at `right_avatar_x1`.
  std::optional<double> left_avatar_x2, right_avatar_x1;
};

// While it lives, the column rules of this thread for screenshots `img_w`
// wide use the measured edges; the previous ones return when it closes.
class MeasuredColumnsScope {
 public:
  explicit MeasuredColumnsScope(const MeasuredColumnEdges& edges);
  ~MeasuredColumnsScope();
  MeasuredColumnsScope(const MeasuredColumnsScope&) = delete;
  MeasuredColumnsScope& operator=(const MeasuredColumnsScope&) = delete;

 private:
  MeasuredColumnEdges previous_;
};

// Column limits for a screenshot width.
double chat_left_edge_max(double img_w);
double chat_right_edge_min(double img_w);
double chat_center_half_band(double img_w);
// The edges a message bubble is held to: the fixed ones, moved in beside
// the avatars where the screenshot has them measured.
double message_left_edge_max(double img_w);
double message_right_edge_min(double img_w);
double left_message_edge_max(double img_w);

// A screen rect made local: the origin's components truncated, then
// subtracted (a real-valued rect keeps its fractions).
FRect rect_to_local(FRect rect, FPoint origin);
inline FRect rect_to_local(IRect rect, FPoint origin) { return rect_to_local(to_frect(rect), origin); }

bool is_at_left_message_column(double lx1, double lx2, double img_w);
// Does a bubble, or a text item inside one, starting at lx1 start at the
// received bubbles' left edge the look measured (its tail and text inset
// beside it)?  False without a measured edge.
bool starts_at_measured_left_column(double lx1);
// Does lx1..lx2 lie within a measured avatar strip, clear of the bubbles?
bool is_inside_avatar_strip(double lx1, double lx2, double img_w);
bool is_at_right_message_column(double lx1, double lx2, double img_w);
bool is_at_center_message_column(double cx, double img_w);
bool is_mid_zone_not_chat_column(double lx1, double lx2, double img_w);
bool ocr_box_in_left_column(const OcrBox& b, double img_w);
// Is `b`, off the left edge column, the next wrapped line of one of the
// right-column lines `right` (its left edge under that line's, right below
// it)?  The short last line of an own wide bubble ends left of the middle.
bool continues_right_bubble_line(const OcrBox& b, const Boxes& right, double img_w);

// The Side of an item of `kind` spanning lx1..lx2: "left", "right",
// "center" or "".
Text layout_side_from_local(double lx1, double lx2, double img_w, TextView kind = U"message");
Text layout_side_from_rect(FRect rect, FPoint origin, double img_w, TextView kind = U"message");
inline Text layout_side_from_rect(IRect rect, FPoint origin, double img_w, TextView kind = U"message") {
  return layout_side_from_rect(to_frect(rect), origin, img_w, kind);
}

// Height limits of one message block and of a chat picture.
int max_message_blob_height(double img_h);
int max_chat_image_height(double img_h);

// Intersection over union (0.0 for touching or disjoint rects).
double rect_iou_t(FRect a, FRect b);
double item_rect_iou(const PseudoItem& a, const PseudoItem& b);
// `inner` lies inside `outer`, one pixel of slack on every side.
bool rect_contains(FRect outer, FRect inner);
bool rect_overlaps_image_like(FRect rect, const std::vector<FRect>& image_like, double min_iou = 0.18);
bool allowed_blob_height(FRect rect, double max_blob_h, double max_image_h, const std::vector<FRect>& image_like);

}  // namespace kx::chatlens

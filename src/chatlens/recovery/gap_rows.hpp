// The row builders of the bottom-gap recovery: one candidate OCR box (local
// pixels) becomes a received text message or a time row, unless it is no
// content, the list already has it, or it lies inside a picture.  They work
// on the gap pass's context for one call and append to its item list.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The list after an in-place pass `append` (which answers whether it ran to
// its end): the items it appended follow the input, and the whole list is
// sorted by (top, left) when it ran.
template <class Append>
Items appended_in_position_order(const Items& items, Append append) {
  Items out = items;
  if (append(out)) sort_items_by_position(out);
  return out;
}

// The point (local pixels) lies inside a picture, video or media item of
// the list, edges included: text there belongs to the picture (a caption,
// a price, a watermark), not to a message.
bool point_inside_media_item(const Items& items, double local_x, double local_y, IPoint origin);

// The item with extras "sender" set (a new map) when it is a left item and
// the stripped sender is not empty; otherwise unchanged.
PseudoItem attach_sender(PseudoItem it, TextView sender);

class GapRows {
 public:
  GapRows(Items& items, const cv::Mat& image_bgr, const Boxes& boxes, IPoint origin, int img_w);

  // A received (or, right of 0.52 of the width, own) text message for the
  // box, with `sender` attached to a left row.  A box on a nickname row of
  // the list (a crop's piece of that row) or one the view's top or bottom
  // edge cuts (no whole line shows) adds nothing.
  void add_message(const OcrBox& b, TextView sender = U"");
  // The sender of the list's nickname row that the box (local) lies on, or
  // "" when it lies on none.
  Text sender_row_under(const OcrBox& b) const;
  // A time row for a box that reads as a time.
  void add_time(const OcrBox& b);

 private:
  bool inside_media(const OcrBox& b) const;
  bool cut_by_view_edge(const OcrBox& b) const;
  bool has_message_near(const Text& text, double cy_abs) const;
  bool has_time_near(const Text& text, double cy_abs) const;

  Items& items_;
  const cv::Mat& image_;
  const Boxes& boxes_;
  IPoint origin_;
  int img_w_;
  int img_h_;
};

}  // namespace kx::chatlens

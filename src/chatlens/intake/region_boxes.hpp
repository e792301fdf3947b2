// The OCR lines of a region and the text a chat bubble itself carries.
//
// The selections keep the input order and come in two forms: indices into
// `boxes` (so a caller can tell the very boxes apart, as the used-box
// bookkeeping of the message-list analyser does) and copies of the boxes.
#pragma once

#include <optional>
#include <vector>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

using BoxIndices = std::vector<int>;

// Lines whose centre y lies within the rect widened by `y_pad` and whose span
// touches the rect widened by `x_pad` (all bounds inclusive).
BoxIndices boxes_in_rect_indices(const Boxes& boxes, FRect rect, int y_pad = 6, int x_pad = 8);
Boxes boxes_in_rect(const Boxes& boxes, IRect rect, int y_pad = 6, int x_pad = 8);

// The lines in the body of a bubble: not in its top and bottom margins, not
// a nickname row, not the small count badge at its left edge.
BoxIndices ocr_inside_bubble_core_indices(const Boxes& boxes, FRect rect);
Boxes ocr_inside_bubble_core(const Boxes& boxes, IRect rect);

// The bubble's core carries some OCR text.
bool rect_has_meaningful_ocr(const Boxes& boxes, FRect rect);
inline bool rect_has_meaningful_ocr(const Boxes& boxes, IRect rect) {
  return rect_has_meaningful_ocr(boxes, FRect{double(rect.x1), double(rect.y1), double(rect.x2), double(rect.y2)});
}

// The trimmed joined text of a bubble's core ("" for an empty core).
Text bubble_core_text(const Boxes& boxes, FRect rect);

Boxes pick_boxes(const Boxes& boxes, const BoxIndices& indices);

// The boxes given, or an empty list for none.
const Boxes& boxes_or_empty(const std::optional<Boxes>& boxes);

}  // namespace kx::chatlens

// Print on a picture, told from OCR geometry alone: scattered lines, a
// segment's body lines that are a picture, and the picture's rectangle
// estimated from its print.
#pragma once

#include <optional>

#include "chatlens/core/records.hpp"
#include "chatlens/flat/rows.hpp"

namespace kx::chatlens {

inline constexpr double kCentreInRectMargin = 4.0;

// The boxes lie apart like words on a picture (never a file card's lines).
bool flat_ocr_boxes_are_scattered(const Boxes& boxes);
// A segment's body lines (measured against `sender_box`) are one picture.
bool flat_ocr_cluster_is_image(const std::optional<OcrBox>& sender_box, const ContentRows& rows,
                               std::optional<double> next_bound_y = std::nullopt);
// The box's centre lies in the rect grown by `margin` (edges included).
bool flat_ocr_box_center_in_rect(const OcrBox& b, FRect rect, double margin = kCentreInRectMargin);
// The picture's local rect around its print, widened from the nickname's
// left edge; nullopt without print.
std::optional<FRect> flat_ocr_estimate_image_local_rect(const std::optional<OcrBox>& sender_box,
                                                        const ImageTexts& image_texts, double img_w);

}  // namespace kx::chatlens

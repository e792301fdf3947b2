// Borrowed until the flat tree's line passes land: the picture-cluster tests
// of the flat tree (lines far right of the nickname, scattered boxes, a
// segment's body lines as print on a picture, the picture's rectangle).
#pragma once

#include <optional>

#include "chatlens/flat/builder_rows.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

bool flat_ocr_rows_far_right_of_sender(const std::optional<OcrBox>& sender_box, const ContentRows& rows);
bool flat_ocr_boxes_are_scattered(const Boxes& boxes);
bool flat_ocr_cluster_is_image(const std::optional<OcrBox>& sender_box, const ContentRows& rows,
                               std::optional<double> next_bound_y = std::nullopt);
bool flat_ocr_box_center_in_rect(const OcrBox& b, FRect rect, double margin = 4.0);
std::optional<FRect> flat_ocr_estimate_image_local_rect(const std::optional<OcrBox>& sender_box,
                                                        const ImageTexts& image_texts, double img_w);

}  // namespace kx::chatlens

// One sender segment's content rows split into the bubble's text and the
// print on a picture the sender posted: continuous wrapped lines right
// under the nickname are text, scattered or sparse lines are picture print,
// and text whose centre lies inside the picture joins the picture.  File
// cards are never pictures.
#pragma once

#include <optional>
#include <utility>

#include "chatlens/flat/rows.hpp"

namespace kx::chatlens {

// (text rows sorted by (y1, x1) with the other-role rows, picture texts).
std::pair<ContentRows, ImageTexts> flat_ocr_partition_left_contents(const std::optional<OcrBox>& sender_box,
                                                                       const ContentRows& contents,
                                                                       std::optional<double> next_bound_y = std::nullopt);

// Message rows whose centre lies in the picture estimated from its texts
// move to the picture texts (file names, sizes and icon labels stay).
std::pair<ContentRows, ImageTexts> flat_ocr_absorb_text_inside_image(const ContentRows& contents,
                                                                        const ImageTexts& image_texts,
                                                                        const std::optional<OcrBox>& sender_box,
                                                                        double img_w);

// A short line starting 72 px or more right of the nickname (not the first
// line of the bubble, nor, when allowed, a continuation of the line above).
bool flat_ocr_content_too_far_or_tiny(const OcrBox& b, const std::optional<OcrBox>& sender_box,
                                      bool allow_continuation = false, TextView text = U"",
                                      const std::optional<OcrBox>& prev_content_box = std::nullopt);

// A blank line, or one line that the picture test takes for print.
bool flat_ocr_is_image_scrap(const OcrBox& b, TextView text, const std::optional<OcrBox>& sender_box);

}  // namespace kx::chatlens

// Borrowed until the flat tree's line passes land: a sender segment's body
// lines split into bubble text and print on a picture.
#pragma once

#include <optional>
#include <utility>

#include "chatlens/flat/builder_rows.hpp"

namespace kx::chatlens {

std::pair<ContentRows, ImageTexts> flat_ocr_absorb_text_inside_image(const ContentRows& contents,
                                                                     const ImageTexts& image_texts,
                                                                     const std::optional<OcrBox>& sender_box,
                                                                     double img_w);

}  // namespace kx::chatlens

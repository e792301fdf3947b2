// Borrowed until the flat tree's line passes land: a sender segment's body
// lines split into bubble text and print on a picture.
#pragma once

#include <optional>
#include <utility>

#include "chatlens/flat/builder_rows.hpp"

namespace kx::chatlens {

std::pair<ContentRows, ImageTexts> flat_ocr_partition_left_contents(const std::optional<OcrBox>& sender_box,
                                                                    const ContentRows& contents,
                                                                    std::optional<double> next_bound_y = std::nullopt);

}  // namespace kx::chatlens

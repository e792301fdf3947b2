// Borrowed until the flat tree's line passes land: a first body line right
// under a sender nickname.
#pragma once

#include <optional>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool flat_ocr_is_left_bubble_text(const OcrBox& b, const std::optional<OcrBox>& sender_box);

}  // namespace kx::chatlens

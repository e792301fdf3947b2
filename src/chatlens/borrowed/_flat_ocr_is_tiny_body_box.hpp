// Borrowed until the flat tree's line passes land: print too small for a body line.
#pragma once

#include <optional>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool flat_ocr_is_tiny_body_box(const OcrBox& b, const std::optional<OcrBox>& sender_box = std::nullopt);

}  // namespace kx::chatlens

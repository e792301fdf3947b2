// Borrowed until the flat tree's line passes land: a short line far right of
// the nickname (print on a picture rather than bubble text).
#pragma once

#include <optional>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

bool flat_ocr_content_too_far_or_tiny(const OcrBox& b, const std::optional<OcrBox>& sender_box,
                                      bool allow_continuation = false, py::TextView text = U"",
                                      const std::optional<OcrBox>& prev_content_box = std::nullopt);

}  // namespace kx::chatlens

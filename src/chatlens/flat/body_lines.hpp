// The geometric questions the flat tree asks of one body line, measured
// against the segment's nickname line or the line above it: small print
// inside a picture, the first line of a left bubble, a wrapped continuation,
// and body lines that all start far right of the nickname.
#pragma once

#include <optional>

#include "chatlens/core/records.hpp"
#include "chatlens/flat/rows.hpp"

namespace kx::chatlens {

inline constexpr double kContinuationMaxGap = 22.0;

// Lower than 13 px, or than 0.72 of a nickname line at least 14 px high.
bool flat_ocr_is_tiny_body_box(const OcrBox& b, const std::optional<OcrBox>& sender_box = std::nullopt);
// Starts 0 to 28 px below the nickname and near its left edge.
bool flat_ocr_is_left_bubble_text(const OcrBox& b, const std::optional<OcrBox>& sender_box);
// `cur` is the next wrapped line of `prev` within `max_gap`.
bool flat_ocr_is_line_continuation(const OcrBox& prev, const OcrBox& cur, double max_gap = kContinuationMaxGap);
// Every message-role row starts at least 72 px right of the nickname.
bool flat_ocr_rows_far_right_of_sender(const std::optional<OcrBox>& sender_box, const ContentRows& rows);

}  // namespace kx::chatlens

// The two questions every recovery pass asks of an OCR text it might add:
// does it read like a chat message's content (not a time, a notice, an
// invitation or a nickname), and does an item already carry it.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// Short replies always count; a short text also counts on a bubble body
// (pixel test, only with both the image and the local rect).
bool looks_like_message_content(TextView text, const cv::Mat& bgr = cv::Mat(), std::optional<IRect> rect = std::nullopt);

// An item near the cluster's height (screen y from `origin`) already holds
// its text; an empty text counts as covered.
bool ocr_cluster_covered_by_items(const Boxes& sub, TextView joined, const Items& items, IPoint origin,
                                  double y_slack = 28);

}  // namespace kx::chatlens

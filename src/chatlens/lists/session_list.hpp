// The session-list analyser: one item per visible row of the chat client's
// list of conversations, top to bottom.  A conversation row becomes a
// session cell (title, unread count, preview, time and mute state folded
// into its Name and kept apart in its extras); the row of the folded pinned
// chats becomes a sticky fold cell.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// `image_size` is (width, height); the image, when given, decides the size.
Items analyze_session_list(const Boxes& boxes, const cv::Mat& image_bgr = cv::Mat(), FPoint origin = {0.0, 0.0},
                           std::optional<FPoint> image_size = std::nullopt);

}  // namespace kx::chatlens

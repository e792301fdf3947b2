// Borrowed until the recovery code lands: a text reads like a bubble body, not a time, notice or nickname.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "common/geom.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens {

bool looks_like_message_content(py::TextView text, const cv::Mat& bgr = cv::Mat(), std::optional<IRect> rect = std::nullopt);

}  // namespace kx::chatlens

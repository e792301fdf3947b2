// The message-list analyser: one screenshot of a chat's message list (and
// the OCR lines read from it) to the ordered items the pseudo tree shows.
// Four stages, always in this order: media items from the visual blocks,
// items from the OCR lines no media item consumed, the short bubbles read
// again by crop OCR, and the fixed chain of repair passes.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"
#include "chatlens/lists/perf_log.hpp"

namespace kx::chatlens {

// `image_size` (width, height) is read only when there is no image.
// `perf_out`, when given, receives "short_bubble_crop_ms" and then
// "postprocess_ms".
Items analyze_message_list(const Boxes& boxes, const cv::Mat& image_bgr = cv::Mat(), FPoint origin = {0.0, 0.0},
                           std::optional<FPoint> image_size = std::nullopt, const OcrEnginePtr& ocr_engine = nullptr,
                           PerfLog* perf_out = nullptr);

}  // namespace kx::chatlens

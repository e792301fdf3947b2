// The text of one screenshot region read by crop OCR: the crop enlarged
// (small crops more) and handed to the engine; "" when nothing can be read.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

py::Text ocr_crop_text(const cv::Mat& bgr, IRect rect, std::optional<double> scale = std::nullopt,
                       OcrEnginePtr ocr_engine = nullptr);

}  // namespace kx::chatlens

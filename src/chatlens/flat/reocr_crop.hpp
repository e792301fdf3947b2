// The screenshot as the flat tree's image passes read it, and the fast crop
// OCR of one small rectangle of it.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

// Default enlargement of the fast crop OCR.
inline constexpr double kFastCropScale = 1.5;

// An RGB(A) image array as a new three-channel BGR array: an alpha channel
// (and anything after the third channel) is dropped before the colour
// channels are reversed.  Images with fewer than three channels, or not
// three-dimensional, give an empty Mat.
cv::Mat flat_ocr_bgr_from_rgb(const cv::Mat& rgb);

// The text of `rect` (clamped to the image, right and bottom exclusive),
// enlarged `scale` times and read once without the direction classifier;
// the rows' texts joined by one blank.  "" when there is no image or
// engine, the clamped crop is under 8 x 8 px, or the reading failed.
// A scale that is not positive is std::invalid_argument.
Text flat_ocr_fast_crop_ocr(const cv::Mat& bgr, IRect rect, const OcrEnginePtr& ocr_engine,
                            double scale = kFastCropScale);

}  // namespace kx::chatlens

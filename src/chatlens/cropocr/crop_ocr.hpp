// Crop OCR: one region of the screenshot cut out, enlarged and read again by
// an OCR engine on its own.  Every failure to read gives the empty result.
// Within an analysis (core/analysis_scope.hpp) a region read before with the
// same scale and engine answers from memory: the caller's count of reads is
// still one per call.
#pragma once

#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// A row whose box runs into the crop's top or bottom edge and is lower than
// this share of the crop's tallest row shows only part of its glyphs.
inline constexpr double kCutRowHeightShare = 0.9;

// The region's text, its rows joined by one blank, less the rows the crop's
// top or bottom edge cuts (unless the crop reads one row).  Without a scale
// the crop is enlarged 2.0 times (at least 4.5 for crops up to 28 px, 3.5 up
// to 40 px) and a one-character misreading of a short reply is read once more at 4.5
// (held to the re-read's bound, core/crop_bounds.hpp).
// With a scale the crop is enlarged exactly by it and never read twice.
// No engine given: the module's shared crop engine.
Text ocr_crop_text(const cv::Mat& bgr, IRect rect, std::optional<double> scale = std::nullopt,
                   OcrEnginePtr ocr_engine = nullptr);

// A text reading and whether the engine answered it: false when no engine
// call was made (nothing to read) or one of them raised.
struct CropReading {
  Text text;
  bool answered = false;
};
CropReading ocr_crop_reading(const cv::Mat& bgr, IRect rect, std::optional<double> scale,
                             const OcrEnginePtr& ocr_engine);

// The region's text lines as boxes in screenshot pixels, top to bottom
// (then left to right).  Without a scale the crop is enlarged 2.0 times.
Boxes ocr_crop_boxes(const cv::Mat& bgr, IRect rect, std::optional<double> scale = std::nullopt,
                     OcrEnginePtr ocr_engine = nullptr);

// Which reader a crop read ahead is meant for (their enlargements differ
// when no scale is given).
enum class CropReader { text, boxes };

// Hands the reads of `rects` over to the analysis' read-ahead
// (cropocr/crop_read_ahead.hpp), as `reader` with `scale` and `ocr_engine`
// will ask for them, so that worker threads read them while the caller goes
// on and reads the first of them itself.  The caller must then read every
// one of them, in their order: the answers are taken by those reads.  Nothing happens outside an analysis that reads
// ahead; crops with nothing to read and crops known already are left out.
void read_crops_ahead(const cv::Mat& bgr, const std::vector<IRect>& rects, std::optional<double> scale,
                      const OcrEnginePtr& ocr_engine, CropReader reader = CropReader::text);

}  // namespace kx::chatlens

// The OCR engine as the analyser sees it: called on an image array, it
// answers the engine's raw result (a list of rows [corner points, text,
// score], or None), exactly as `parse_rapidocr_result` takes it.
#pragma once

#include <memory>

#include <opencv2/core.hpp>

#include "common/dyn.hpp"

namespace kx::chatlens {

class OcrEngine {
 public:
  virtual ~OcrEngine() = default;
  // engine(image): the whole return value (RapidOCR answers (rows, elapsed));
  // `image` is the array handed to the
  // engine (RGB or BGR as the caller's rule says).  Errors the engine raises
  // propagate as std::runtime_error (callers that swallow them say so).
  virtual Dyn run(const cv::Mat& image) = 0;
  // engine(image, use_cls=False) where a rule skips the direction classifier.
  virtual Dyn run_without_cls(const cv::Mat& image) { return run(image); }
  // What the engine is, for caches of its readings: two handles on one
  // engine answer the same.
  virtual const void* identity() const { return this; }
};

// None is a null pointer.
using OcrEnginePtr = std::shared_ptr<OcrEngine>;

}  // namespace kx::chatlens

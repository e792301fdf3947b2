// Reading the text of a picture item that may be a cut-off text line: from
// the OCR lines on it, else by crop OCR of the screenshot.  A reading says
// whether anything was actually read, so that a missing source or a failed
// engine is not mistaken for a line that reads as nothing.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

struct TailReading {
  bool read = false;  // false: no OCR line, no screenshot, no engine, or the engine failed
  py::Text text;      // stripped; may be empty after a real reading
};

enum class LineSource {
  kCoreOnly,         // the lines of the bubble's core
  kCoreThenPadded,   // those, else every line in the padded rect
};

TailReading read_tail_text(const Boxes& boxes, IRect local, LineSource source, const cv::Mat& bgr,
                           const OcrEnginePtr& ocr_engine);

}  // namespace kx::chatlens

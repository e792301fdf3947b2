// Band re-OCR of short boxes: suspicious short lines (above all a one- or
// two-character "@" mention) are grouped into text rows and each row is read
// again through one or two full-width horizontal bands of the screenshot.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

struct BandRefine {
  bool had_candidates = false;
  // One entry per input box once there were candidates: the new box for a
  // box whose text was replaced, nullopt for a box kept as it is.
  std::vector<std::optional<OcrBox>> replacements;
  // refine_candidates, refine_bands, refine_ocr_calls, refine_replaced, refine_ms.
  DynMap stats;
};

// A box takes a band reading only when the reading's horizontal span
// overlaps the box (a few pixels of margin); among those an "@" reading is
// preferred, then the nearest, then the most confident; and no reading is
// given to two boxes.
BandRefine flat_ocr_refine_short_box_texts(const Boxes& boxes, const cv::Mat& bgr, const OcrEnginePtr& ocr_engine);

// The boxes with their replacements applied, and the statistics map.
std::pair<Boxes, DynMap> flat_ocr_refine_short_boxes(const Boxes& boxes, const cv::Mat& bgr,
                                                     const OcrEnginePtr& ocr_engine);

}  // namespace kx::chatlens

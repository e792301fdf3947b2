// Light-grey centred notices ("… 邀请 … 加入了群聊") that whole-screenshot OCR
// dropped: the gap between a centred time line and the next sender line is
// cut out, its contrast stretched and read once.
#pragma once

#include <utility>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

inline constexpr int kDefaultMaxSystemGaps = 2;

// The notice boxes read in the gaps, at most `max_gaps`, in walk order.
Boxes flat_ocr_read_center_system_gaps(const Boxes& boxes, const cv::Mat& bgr, double img_w,
                                       const OcrEnginePtr& ocr_engine, int max_gaps = kDefaultMaxSystemGaps);
// The boxes with the notices added, kept in place (new ones behind) and then
// sorted stably by (y1, x1) when any was added: the one order of the result.
std::vector<std::size_t> flat_ocr_system_gap_order(const Boxes& boxes, const Boxes& added);

// (boxes with the notice boxes added, number added).  The boxes come back
// in input order when nothing was added, else sorted by (y1, x1).
std::pair<Boxes, int> flat_ocr_fill_center_system_gaps(const Boxes& boxes, const cv::Mat& bgr, double img_w,
                                                       const OcrEnginePtr& ocr_engine,
                                                       int max_gaps = kDefaultMaxSystemGaps);

}  // namespace kx::chatlens

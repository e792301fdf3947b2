// The last stage of the message-list analysis: one fixed sequence of repair
// passes over the item list (merges, splits, recoveries, pruning, sides and
// senders), between a first and a final sort by position.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"
#include "chatlens/lists/perf_log.hpp"

namespace kx::chatlens {

class AnalysisContext;

// What every pass of one analysis is given besides the items.  The context
// holds the analysis's shared detections and crop readings (its image is
// `image_bgr`).
struct ChainInputs {
  AnalysisContext& ctx;
  int img_w = 0;
  const Boxes& boxes;  // the OCR lines after the scroll-badge filter
  FPoint origin;
  const cv::Mat& image_bgr;  // empty without an image
  const OcrEnginePtr& ocr_engine;
  const std::vector<IRect>& file_cards;
};

// Runs the chain; writes "postprocess_ms" into `perf_out` when given.
Items run_message_pass_chain(Items items, const ChainInputs& in, PerfLog* perf_out = nullptr);

}  // namespace kx::chatlens

// The flat tree's items, segment by segment: the sender row, the voice
// message, what an empty slot under a sender holds, one item per content
// row, and a picture of the leftover print on pictures.
#pragma once

#include <optional>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/flat/builder_walk.hpp"
#include "chatlens/flat/slots_recover.hpp"
#include "chatlens/lists/media_blocks.hpp"

namespace kx::chatlens {

struct EmitContext {
  int ox = 0, oy = 0;
  int img_w = 1;
  std::optional<FPoint> image_size;
  const Boxes* boxes = nullptr;
  cv::Mat bgr;
  OcrEnginePtr crop_engine;
  OcrBudget* empty_slot_budget = nullptr;
  DynMap* refine_stats = nullptr;  // gains "extra_ocr_calls" and "empty_slot_recover"
  // The short bubbles the message-list analysis reads (local rects) and
  // the crop reads of them still allowed.
  const std::vector<IRect>* short_bubbles = nullptr;
  int* short_bubble_reads = nullptr;
  // The pictures and videos the message-list analysis makes of the visual
  // blocks, their lines indices into `boxes`.
  const std::vector<MediaBlock>* media_blocks = nullptr;
};

// The items of all segments in walk order (before the picture+duration merge).
Items flat_ocr_emit_segments(const FlatSegments& segments, const EmitContext& ctx);

}  // namespace kx::chatlens

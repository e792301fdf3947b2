// The analyser's entry: OCR lines and a prepared screenshot to the pseudo
// control tree text and its meta record.  The mode is decided (asked for,
// or guessed), the matching list analyser runs, and the renderer writes
// the text.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"
#include "chatlens/lists/perf_log.hpp"

namespace kx::chatlens {

// The screenshot as the entry point read it: its size (width, height, as
// read) and its BGR pixels (empty when no conversion succeeded).
struct PreparedImage {
  double w = 0.0;
  double h = 0.0;
  cv::Mat bgr;
};

// The meta record, in its key order: mode, item_count, box_count,
// list_rect, items, bubble_detector (always disabled), perf.
struct PseudoTreeMeta {
  Text mode;
  int item_count = 0;
  int box_count = 0;
  IRect list_rect;
  Items items;
  PerfLog perf;
};

struct PseudoTree {
  Text text;
  PseudoTreeMeta meta;
};

// "session" or "message" when the cleaned-up mode text asks for one, else
// nullopt (the mode is guessed): "auto", "", "自动" and any unknown text.
std::optional<Text> requested_mode(TextView mode);

// `prepare_started` is the monotonic reading taken before the image was
// read; "prepare_ms" runs from it to the start of this call's own work.
PseudoTree build_pseudo_tree(const Boxes& boxes, const PreparedImage& image, TextView mode, FPoint origin,
                             const OcrEnginePtr& ocr_engine, double prepare_started);

}  // namespace kx::chatlens

// `build_ocr_flat_tree`: OCR rows alone (with the screenshot for its image
// passes) walked into sender segments and written as the pseudo control
// tree, with the meta record's values.
#pragma once

#include <optional>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/flat/builder_walk.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

struct FlatTreeOptions {
  FPoint origin{0.0, 0.0};
  std::optional<FPoint> image_size;  // (width, height)
  cv::Mat bgr;                       // the screenshot, already converted; empty for none
  OcrEnginePtr ocr_engine;
  bool refine_short = false;
  std::optional<SenderLineTest> is_sender_line;
  Text sender_mode = U"left_col";
};

struct FlatTree {
  Text text;
  Items items;           // hidden sender rows included
  int item_count = 0;    // visible items
  int box_count = 0;
  IRect list_rect{0, 0, 0, 0};
  int segment_count = 0;
  bool picture_only = false;  // meta "crop_no_sender" instead of "sender_mode"
  Text sender_mode;
  DynMap refine;
};

FlatTree build_ocr_flat_tree(const Dyn& ocr_result, const FlatTreeOptions& opt);

// The picture-only fallback's test: a sender that is a real chat nickname
// rather than a title printed inside a picture.
bool flat_ocr_seg_has_real_sender(const FlatSegment& seg, bool caller_predicate);

}  // namespace kx::chatlens

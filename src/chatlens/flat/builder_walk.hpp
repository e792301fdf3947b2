// The flat tree's line walk: OCR lines, top to bottom, cut into sender
// segments, runs of own lines, and lone centred times and notices.
#pragma once

#include <opencv2/core.hpp>

#include <functional>
#include <optional>
#include <vector>

#include "chatlens/flat/builder_rows.hpp"

namespace kx::chatlens {

struct FlatSegment {
  Text sender;
  std::optional<OcrBox> sender_box;
  ContentRows contents;
  ImageTexts image_texts;
  bool voice_icon = false;
  std::optional<OcrBox> voice_icon_box;
  bool notice = false;  // a lone centred time or notice line
};
using FlatSegments = std::vector<FlatSegment>;

// A caller's test of one stripped line text: is it a sender line?
using SenderLineTest = std::function<bool(const Text&)>;

struct WalkOptions {
  int img_w = 1;
  double left_col_x = 0.0;
  const SenderLineTest* is_sender_line = nullptr;  // null: the left-column rule
  bool list_or_suffix = false;                     // the width rule on top of the caller's test
  cv::Mat bgr;                                     // the screenshot, for the bubbles' pixels (may be empty)
};

// `ordered`: the lines sorted by (y1, x1).  No segment is empty.
FlatSegments flat_ocr_walk_lines(const Boxes& ordered, const WalkOptions& opt);

}  // namespace kx::chatlens

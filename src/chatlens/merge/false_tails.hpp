// Picture items that are really text: the cut-off last line of a text
// bubble labelled "图片", and one-line text bubbles taken for pictures.
#pragma once

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// `cur` is a text-line-shaped "图片" item right under the long, unfinished
// text `prev` on the same side.
bool looks_like_false_image_text_tail(const PseudoItem& prev, const PseudoItem& cur);

// Every false tail folded into the text above it, its text read from its
// OCR lines or by crop OCR.  A tail whose text cannot be read for want of a
// source, or because the engine failed, stays as it is.
Items merge_false_image_text_tails(const Items& items, const Boxes& boxes = Boxes(), FPoint origin = {},
                                   const cv::Mat& image_bgr = cv::Mat(), const OcrEnginePtr& ocr_engine = nullptr);

// Left or right picture items shaped like one text line become text
// messages, or join the text above them; one that reads as nothing (or
// "图片") is removed, one that cannot be read stays as it is.
Items demote_text_line_fake_images(const Items& items, const Boxes& boxes = Boxes(), FPoint origin = {},
                                   const cv::Mat& image_bgr = cv::Mat(), const OcrEnginePtr& ocr_engine = nullptr);

// The text item `prev` with the tail below it joined in, named `name`.
PseudoItem text_with_tail(const PseudoItem& prev, const PseudoItem& tail, py::Text name);

}  // namespace kx::chatlens

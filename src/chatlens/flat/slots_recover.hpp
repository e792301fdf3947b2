// Empty message slots under a sender line: an animated emoji told by colour,
// a short reply read by one crop OCR run within the build's OCR budget, or
// nothing.
#pragma once

#include <optional>
#include <tuple>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/records.hpp"
#include "common/geom.hpp"

namespace kx::chatlens {

// Crop OCR runs still allowed: element 0, lowered in place by one per run.
// A null pointer means no limit.
using OcrBudget = std::vector<double>;

// (kind, name, rect): ("emoji", "[动画表情]", emoji window), ("message",
// text, OCR window) or ("", "", (0, 0, 0, 0)); rects in screenshot pixels.
using EmptySlot = std::tuple<py::Text, py::Text, IRect>;

EmptySlot flat_ocr_try_recover_empty_slot(const cv::Mat& bgr, const std::optional<OcrBox>& sender_box,
                                          double slot_y1, double slot_y2, double img_w, const Boxes& boxes,
                                          const OcrEnginePtr& ocr_engine, OcrBudget* ocr_budget);

// The short reply read in a block drawn under the nickname (a bubble the
// strip of the rule above cut, as at larger display scales): ("message",
// text, block) or ("", "", (0, 0, 0, 0)).  One run of the budget.
EmptySlot flat_ocr_read_slot_block(const cv::Mat& bgr, IRect block, const OcrEnginePtr& ocr_engine,
                                   OcrBudget* ocr_budget);

// A short bubble's reading (the one the message-list analysis reads a
// short bubble by): a voice bubble's seconds name a voice, other print a
// reply: ("voice", "语音 N\"", block), ("message", text, block) or ("", "",
// (0, 0, 0, 0)) for an empty reading.
EmptySlot flat_ocr_bubble_reading(const py::Text& raw, IRect block);

// A compact, strongly saturated blob that fits a sticker.
bool flat_ocr_slot_looks_like_emoji(const cv::Mat& bgr, IRect rect);
// Mean HSV saturation (0..255) of the rect; 0.0 for rects under 6 x 6 px.
double flat_ocr_left_mean_sat(const cv::Mat& bgr, IRect rect);
// Dark, unsaturated strokes covering at least 4% of the rect.
bool flat_ocr_slot_left_has_ink(const cv::Mat& bgr, IRect rect);

}  // namespace kx::chatlens

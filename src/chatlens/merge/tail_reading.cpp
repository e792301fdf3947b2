/*
 * Takes the text from the OCR lines already on the rect and turns to crop OCR of the screenshot
 * only when those lines give none.
 */
#include "chatlens/merge/tail_reading.hpp"

#include <optional>
#include <utility>

#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/intake/region_boxes.hpp"

namespace kx::chatlens {
namespace {

std::optional<py::Text> text_of_lines(const Boxes& boxes, IRect local, LineSource source) {
  if (boxes.empty()) return std::nullopt;
  Boxes lines = ocr_inside_bubble_core(boxes, local);
  if (lines.empty() && source == LineSource::kCoreThenPadded) lines = boxes_in_rect(boxes, local, 6, 8);
  if (lines.empty()) return std::nullopt;
  return py::strip(join_cluster_text(lines));
}

}  // namespace

TailReading read_tail_text(const Boxes& boxes, IRect local, LineSource source, const cv::Mat& bgr,
                           const OcrEnginePtr& ocr_engine) {
  // Lines that join to blank text do not count as a reading, so the crop still gets its turn;
  // without a screenshot the result is then unread.
  if (std::optional<py::Text> text = text_of_lines(boxes, local, source); text && !text->empty())
    return {true, std::move(*text)};
  if (bgr.empty()) return {};
  CropReading reading = ocr_crop_reading(bgr, local, std::nullopt, ocr_engine);
  // An answered crop counts as read even when its text strips to nothing.
  if (!reading.answered) return {};
  return {true, py::strip(reading.text)};
}

}  // namespace kx::chatlens

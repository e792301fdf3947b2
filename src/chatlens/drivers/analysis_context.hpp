// What one analysis of one screenshot works out once and shares between its
// passes: the whole-image detections (image-like blocks, short text bubbles,
// the chat background colour), each computed on first use, and the crop OCR
// readings, cached by rect, scale and engine so that no crop is read twice.
//
// The message-list analysis creates one context per screenshot and hands it
// to every pass that reads pixels or crops; a pass called on its own makes a
// context for that call.  A context belongs to one thread and one image: the
// image must outlive it and must not change while it lives.
#pragma once

#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/ocr_engine.hpp"
#include "common/geom.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens {

class AnalysisContext {
 public:
  // `image_bgr` empty stands for an analysis without an image.
  explicit AnalysisContext(cv::Mat image_bgr = cv::Mat());

  const cv::Mat& image() const { return image_; }
  bool has_image() const { return !image_.empty(); }

  // Whole-image detections in local pixels (empty without an image).
  const std::vector<IRect>& image_like_rects();
  const std::vector<IRect>& short_text_bubble_rects();
  // The chat background colour (blue, green, red); needs an image.
  const std::tuple<double, double, double>& chat_bg_bgr();

  // The crop OCR reading of a local rect (see ocr_crop_text); `engine`
  // nullptr means the module's shared crop engine.  A rect, scale and engine
  // read before in this analysis answers from the cache.
  py::Text ocr_crop_text(IRect rect, std::optional<double> scale, const OcrEnginePtr& engine);

  // Crop reads asked for, counted as the passes count them (a cached reading
  // counts as a read), and the reads that actually ran.
  long crop_reads_requested() const { return crop_reads_requested_; }
  long crop_reads_run() const { return crop_reads_run_; }

 private:
  // (x1, y1, x2, y2) as read, the scale (nullopt: the reader's default) and
  // the engine asked for.
  using CropKey = std::tuple<int, int, int, int, std::optional<double>, const OcrEngine*>;

  cv::Mat image_;
  std::optional<std::vector<IRect>> image_like_;
  std::optional<std::vector<IRect>> short_bubbles_;
  std::optional<std::tuple<double, double, double>> chat_bg_;
  std::map<CropKey, py::Text> crop_cache_;
  long crop_reads_requested_ = 0;
  long crop_reads_run_ = 0;
};

}  // namespace kx::chatlens

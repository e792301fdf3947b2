// The one state of one analysis of one screenshot, shared by its stages and
// passes: the inputs as the message-list analyser settles them (screenshot,
// OCR lines, origin in both forms, sizes, crop engine, file cards), the
// working state of its first stages, the whole-image detections (each
// computed on first use), the crop readings and the step trace.
//
// While a context lives, its scope (core/analysis_scope.hpp) serves every
// detector and crop reader that a pass calls: each pixel detection runs once
// per image region and each crop is read once per rect, scale and engine;
// a context made where a scope on its image is open (the pseudo-tree entry
// opens one for its mode guess and analysis) shares that scope.
// A pass called on its own makes a context for that call.  A context belongs
// to one thread and one image: the image must not change while it lives.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include <opencv2/core.hpp>

#include "chatlens/core/analysis_scope.hpp"
#include "chatlens/core/ocr_engine.hpp"
#include "chatlens/core/page_look.hpp"
#include "chatlens/core/records.hpp"
#include "chatlens/context/step_trace.hpp"
#include "chatlens/cropocr/crop_read_ahead.hpp"
#include "common/geom.hpp"
#include "common/pysem/text.hpp"

namespace kx::chatlens {

using BoxIds = std::set<int>;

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
  // read before in this analysis answers from the scope's memory.
  py::Text ocr_crop_text(IRect rect, std::optional<double> scale, const OcrEnginePtr& engine);

  // The screenshot's look: the one the analysis in force measured, else
  // measured here from the image and `lines` (local pixels) and noted in
  // this context's memory, so that every rule this analysis calls reads it.
  void settle_look(const Boxes& lines);

  // Sets the screen origin in both of its forms.
  void set_origin(FPoint given);

  // The inputs every pass of the message-list analysis is given.
  Boxes boxes;           // the OCR lines after the scroll-badge filter; a box's identity is its index
  FPoint origin;         // the screen position of the screenshot, as the caller gave it
  IPoint whole_origin;   // the same in whole pixels (each part truncated), for passes that take it so
  int img_w = 0, img_h = 0;
  PageLook look;         // the screenshot's measured look (settle_look)
  OcrEnginePtr engine;   // the caller's engine for crop reads, or nullptr
  std::vector<IRect> file_cards;  // the valid file cards found before the first stage

  // The working state of the first three stages.
  BoxIds used_box_ids;
  std::vector<IRect> media_rects;    // local rects of the picture and video items of stage 1
  std::vector<IRect> covered_rects;  // local rects that already have an item
  void mark_used(const std::vector<int>& hit) { used_box_ids.insert(hit.begin(), hit.end()); }

  // Worked out by the main clean-up list at their place in its order: the
  // screenshot height (without an image, the items' extent) and the valid
  // file cards.
  double list_img_h = 0;
  std::vector<IRect> list_file_cards;

  // True in the message-list analysis, whose passes may answer overlapping
  // crop probes from one read of the region they share; a pass called on
  // its own reads each probe.
  bool shares_region_reads = false;

  // Open when KESTRIX_TRACE asks for a trace; nullptr otherwise.
  std::unique_ptr<StepTrace> trace;
  // How the message-list analysis reads its crops (cropocr/crop_read_plan.hpp):
  // side by side while `read_ahead` is open; the page's rows spare the
  // crops they read already when `rows_spare_reads`.  A pass called on its
  // own reads every crop one by one.
  std::unique_ptr<CropReadAhead> read_ahead;
  bool rows_spare_reads = false;

 private:
  cv::Mat image_;
  std::optional<AnalysisScope> scope_;  // none when a scope on this image is already open
  std::optional<std::vector<IRect>> image_like_;
  std::optional<std::vector<IRect>> short_bubbles_;
  std::optional<std::tuple<double, double, double>> chat_bg_;
};

}  // namespace kx::chatlens

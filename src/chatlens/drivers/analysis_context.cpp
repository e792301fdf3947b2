/*
 * Computes each whole-image detection when a pass first asks for it and keeps the result for later
 * calls. Crop readings go through a map, and two counters tell the requests apart from the reads
 * that missed it.
 */
#include "chatlens/drivers/analysis_context.hpp"

#include <utility>

#include "chatlens/bubbles/background.hpp"
#include "chatlens/bubbles/image_like.hpp"
#include "chatlens/bubbles/short_bubbles.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"

namespace kx::chatlens {

AnalysisContext::AnalysisContext(cv::Mat image_bgr) : image_(std::move(image_bgr)) {}

const std::vector<IRect>& AnalysisContext::image_like_rects() {
  // The optional separates "not asked yet" from "nothing found", so an empty result is not
  // detected again.
  if (!image_like_) image_like_ = has_image() ? detect_image_like_rects(image_) : std::vector<IRect>();
  return *image_like_;
}

const std::vector<IRect>& AnalysisContext::short_text_bubble_rects() {
  if (!short_bubbles_)
    short_bubbles_ = has_image() ? detect_short_text_bubble_rects(image_) : std::vector<IRect>();
  return *short_bubbles_;
}

const std::tuple<double, double, double>& AnalysisContext::chat_bg_bgr() {
  if (!chat_bg_) chat_bg_ = estimate_chat_bg_bgr(image_);
  return *chat_bg_;
}

py::Text AnalysisContext::ocr_crop_text(IRect rect, std::optional<double> scale, const OcrEnginePtr& engine) {
  ++crop_reads_requested_;
  // A nullopt scale and an explicit one are different keys, even where the reader would use the
  // same scale for both.
  const CropKey key{rect.x1, rect.y1, rect.x2, rect.y2, scale, engine.get()};
  if (const auto hit = crop_cache_.find(key); hit != crop_cache_.end()) return hit->second;
  ++crop_reads_run_;
  py::Text text = kx::chatlens::ocr_crop_text(image_, rect, scale, engine);
  crop_cache_.emplace(key, text);
  return text;
}

}  // namespace kx::chatlens

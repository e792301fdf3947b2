/*
 * Fills one analysis' shared state on demand. Each whole-image detection is computed at its first
 * request and kept in an optional, so later passes get a reference to the same result. The
 * constructor decides whether the context opens a scope of its own, and the page look is read from
 * and noted in the scopes open on the thread.
 */
#include "chatlens/context/analysis_context.hpp"

#include <utility>

#include "chatlens/pixels/background.hpp"
#include "chatlens/bubbles/image_like.hpp"
#include "chatlens/bubbles/short_bubbles.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/look/measure_look.hpp"

namespace kx::chatlens {

AnalysisContext::AnalysisContext(cv::Mat image_bgr) : image_(std::move(image_bgr)) {
  // covering() also answers nullptr for an empty image or with the memory switched off, so a scope
  // is opened then too; settle_look needs one to note the look.
  if (!AnalysisScope::covering(image_)) scope_.emplace(image_);
}

const std::vector<IRect>& AnalysisContext::image_like_rects() {
  // An empty result still fills the optional, so an image without detections is not scanned again.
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

void AnalysisContext::settle_look(const Boxes& lines) {
  if (const AnalysisScope* scope = AnalysisScope::open_on_thread(); scope && scope->look_in_force() &&
                                                                     scope->look_in_force()->measured) {
    look = *scope->look_in_force();
    return;
  }
  look = measure_page_look(image_, lines);
  if (AnalysisScope* scope = AnalysisScope::open_on_thread()) scope->set_look(look);
}

void AnalysisContext::set_origin(FPoint given) {
  origin = given;
  // The cast cuts towards zero: 10.9 gives 10 and -0.5 gives 0.
  whole_origin = {static_cast<int>(given.x), static_cast<int>(given.y)};
}

py::Text AnalysisContext::ocr_crop_text(IRect rect, std::optional<double> scale, const OcrEnginePtr& engine) {
  // The qualified name is needed: unqualified, it would find this member instead of the free
  // function.
  return kx::chatlens::ocr_crop_text(image_, rect, scale, engine);
}

}  // namespace kx::chatlens

// Crop OCR and the short-reply OCR repairs.
#include <cmath>
#include <optional>

#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/record_lists.hpp"
#include "chatlens/cropocr/crop_ocr.hpp"
#include "chatlens/cropocr/short_reply_fix.hpp"

namespace kx::bind::chatlens {
namespace {
namespace kc = kx::chatlens;

// The rect's values truncated toward zero, as int() does.
IRect truncated(const FRect& r) {
  // Truncation pulls negative values up and positive ones down: (-3.7, 2.2, 10.9, 8.5) becomes
  // (-3, 2, 10, 8), where rounding down would start at -4.
  return {static_cast<int>(std::trunc(r.x1)), static_cast<int>(std::trunc(r.y1)), static_cast<int>(std::trunc(r.x2)),
          static_cast<int>(std::trunc(r.y2))};
}

}  // namespace

void bind_cropocr(ImplTable& t) {
  // None is read as empty text, so callers need not check for a missing reading first.
  t.def("_normalize_short_reply_ocr",
        [](const std::optional<py::Text>& text) { return kc::normalize_short_reply_ocr(text.value_or(py::Text())); });
  t.def("_fix_short_reply_message_names", [](pyb::handle items) {
    const PyItems in = load_items(items);
    return slots_to_list(kc::fix_short_reply_message_names_slots(in.items), in);
  });
  t.def("_ocr_crop_text", [](const cv::Mat& bgr, const FRect& rect, std::optional<double> scale, kc::OcrEnginePtr engine) {
    // Python may pass rects of real numbers, but the crop works on whole pixels, hence the
    // truncation here. A scale of None is passed on as an empty optional, leaving the choice to
    // `ocr_crop_text`.
    return kc::ocr_crop_text(bgr, truncated(rect), scale, std::move(engine));
  });
  t.def("_ocr_crop_boxes", [](const cv::Mat& bgr, const FRect& rect, std::optional<double> scale, kc::OcrEnginePtr engine) {
    return kc::ocr_crop_boxes(bgr, truncated(rect), scale, std::move(engine));
  });
}

}  // namespace kx::bind::chatlens

// The two ordered pass lists of the message-list clean-up.
#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/loose_args.hpp"
#include "chatlens/drivers/finalize.hpp"
#include "chatlens/drivers/postprocess.hpp"

namespace kx::bind::chatlens {
namespace {

namespace kc = kx::chatlens;

// Both helpers return a reference and make no copy, so the optional passed in must outlive its
// use; the lambda parameters below do.
const kc::Items& items_or_none(const std::optional<kc::Items>& items) { return LooseList<kc::PseudoItem>::get(items); }
const kc::Boxes& boxes_or_none(const std::optional<kc::Boxes>& boxes) { return LooseList<kc::OcrBox>::get(boxes); }

}  // namespace

void bind_drivers(ImplTable& t) {
  t.def("_finalize_message_list_items",
        [](const std::optional<kc::Items>& items, const std::optional<kc::Boxes>& boxes, FPoint origin, double img_w,
           const cv::Mat& image_bgr, const kc::OcrEnginePtr& engine) {
          // The pass receives converted lists by const reference, so the caller's list is not
          // changed and the outcome is the return value alone.
          return kc::finalize_message_list_items(items_or_none(items), boxes_or_none(boxes), origin, img_w, image_bgr,
                                                 engine);
        });
  // The argument order differs from the function above: here the width comes before the boxes, and
  // there is no engine. Positional calls cannot be swapped between the two.
  t.def("_postprocess_message_items", [](const std::optional<kc::Items>& items, double img_w,
                                         const std::optional<kc::Boxes>& boxes, FPoint origin, const cv::Mat& image_bgr) {
    return kc::postprocess_message_items(items_or_none(items), img_w, boxes_or_none(boxes), origin, image_bgr);
  });
}

}  // namespace kx::bind::chatlens

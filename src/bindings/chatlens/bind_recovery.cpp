// Missing-message recovery: the content and coverage tests, text lines,
// bottom-of-view replies and the gap below the last message, short-reply
// crop text and senders, and the picture passes.
#include <optional>

#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/loose_args.hpp"
#include "bindings/chatlens/pass_results.hpp"
#include "chatlens/senders/apply_sender.hpp"
#include "chatlens/recovery/bottom_tail.hpp"
#include "chatlens/names/content.hpp"
#include "chatlens/recovery/gap_band.hpp"
#include "chatlens/recovery/missing_lines.hpp"
#include "chatlens/recovery/picture_items.hpp"
#include "chatlens/geometry/picture_tests.hpp"
#include "chatlens/recovery/sender_backfill.hpp"
#include "chatlens/senders/sender_lookup.hpp"
#include "chatlens/cropocr/short_reply_crop.hpp"
#include "chatlens/recovery/stacked_pictures.hpp"

namespace kx::bind::chatlens {
namespace {
namespace kc = kx::chatlens;

using OptText = std::optional<py::Text>;

// None and empty text become the same value here, so the tests that use this cannot tell them
// apart.
py::Text text_or_empty(const OptText& text) { return text.value_or(py::Text()); }

// Lists arrive as raw handles and are converted by load_items and load_boxes inside each lambda,
// so a conversion failure surfaces before the kc test is entered.
void bind_recovery_text_tests(ImplTable& t) {
  t.def("_ocr_cluster_covered_by_items", [](pyb::handle sub, const OptText& joined, pyb::handle items,
                                            const FPoint& origin, double y_slack) {
    // The loaded lists are temporaries that last until the end of this full expression, which is
    // long enough for the call. Keeping a reference to them beyond it would dangle.
    return kc::ocr_cluster_covered_by_items(load_boxes(sub).boxes, text_or_empty(joined), load_items(items).items,
                                            truncated_origin(origin), y_slack);
  });
  t.def("_extract_short_reply_crop_text", loose(&kc::extract_short_reply_crop_text));
  // The rectangle is taken as a Python object because the original may have to be handed back. The
  // cast to IRect throws if the object is not a usable rectangle.
  t.def("_trim_short_bubble_rect_before_below_ocr", [](pyb::object rect, pyb::handle boxes, int img_w) -> pyb::object {
    const IRect r = rect.cast<IRect>();
    const int bottom = kc::short_bubble_trim_bottom(r, load_boxes(boxes).boxes, img_w);
    // Only the bottom edge can change: (10, 20, 200, 90) with an accepted bottom of 60 gives (10,
    // 20, 200, 60). If the trim is not accepted, the caller gets the very object it passed in, so
    // an identity test shows that nothing was trimmed.
    if (kc::keeps_short_bubble_trim(r, bottom)) return pyb::cast(IRect{r.x1, r.y1, r.x2, bottom});
    return rect;
  });
  // The text falls back to empty, but the rectangle stays optional, so the kc test itself decides
  // what a missing rectangle means.
  t.def("_looks_like_message_content", [](const OptText& text, const cv::Mat& bgr, std::optional<IRect> rect) {
    return kc::looks_like_message_content(text_or_empty(text), bgr, rect);
  });
}

// The lookups return their result directly. The two functions that alter items also have to carry
// changes back to Python objects, one for a whole list and one for a single item.
void bind_recovery_senders(ImplTable& t) {
  t.def("_find_wechat_sender_above_rect", [](pyb::handle boxes, const IRect& rect, int img_w) {
    return kc::find_wechat_sender_above_rect(load_boxes(boxes).boxes, rect, img_w);
  });
  t.def("_ocr_wechat_sender_above_rect", &kc::ocr_wechat_sender_above_rect);
  t.def("_infer_wechat_sender_from_nearby_system", [](pyb::handle items, const IRect& bubble_rect) {
    return kc::infer_wechat_sender_from_nearby_system(load_items(items).items, bubble_rect);
  });
  t.def("_backfill_short_reply_senders", [](pyb::handle items, const cv::Mat& image_bgr, pyb::handle boxes,
                                            const FPoint& origin, int img_w, kc::OcrEnginePtr engine) {
    // Kept in a named variable because it is needed twice: its items feed the kc pass, and
    // slots_to_list then needs the same load to turn the slots into a Python list.
    const PyItems in = load_items(items);
    // The engine was taken by value and is used once, so it can be moved into the call. It must
    // not be read after this point.
    return slots_to_list(kc::backfill_short_reply_senders_slots(in.items, image_bgr, load_boxes(boxes).boxes,
                                                                truncated_origin(origin), img_w, std::move(engine)),
                         in);
  });
  t.def("_apply_sender_to_item", [](pyb::object it) -> pyb::object {
    const kc::PseudoItem item = load_pseudo_item(it);
    kc::PseudoItem out = kc::apply_sender_to_item(item);
    // An item that comes out equal is returned as the original Python object, so its identity
    // survives. The comparison relies on == for PseudoItem, so a field left out of that operator
    // could change without the change reaching Python.
    if (out == item) return it;
    return make_pseudo_item(out);
  });
}

// Two ways of returning results are used here. The recovery from OCR passes its slots to
// pass_result, while the bottom-tail and gap steps extend a C++ copy and write it back through
// refill_in_place. The remaining two functions only measure or test.
void bind_text_recovery(ImplTable& t) {
  t.def("_recover_missing_message_items_from_ocr", [](pyb::handle items, pyb::handle boxes, const FPoint& origin,
                                                      int img_w, const cv::Mat& image_bgr) {
    const PyItems in = load_items(items);
    // The kc pass is an argument, so it finishes before pass_result starts. The original handle
    // goes along beside the loaded items, which gives pass_result access to the list the caller
    // supplied.
    return pass_result(items, in,
                       kc::recover_missing_message_items_from_ocr_slots(in.items, load_boxes(boxes).boxes,
                                                                        truncated_origin(origin), img_w, image_bgr));
  });
  t.def("_recover_bottom_tail_messages", [](pyb::handle items, const cv::Mat& image_bgr, pyb::handle boxes,
                                            const FPoint& origin, int img_w, kc::OcrEnginePtr engine) {
    // The check comes before loading because the same object is refilled at the end, which needs a
    // real list and not just something that can be iterated.
    pyb::list target = require_list(items, "items");
    const PyItems in = load_items(target);
    // The append step works on a copy, so `in` still holds the items as loaded when
    // refill_in_place is given both. If the append step throws, the refill is not reached.
    kc::Items all = in.items;
    const bool ran = kc::append_bottom_tail_messages(all, image_bgr, load_boxes(boxes).boxes,
                                                     truncated_origin(origin), img_w, std::move(engine));
    // `ran` is passed separately because the items alone cannot tell a step that did not run from
    // one that ran and found nothing to add.
    return refill_in_place(target, in, all, ran);
  });
  t.def("_last_message_local_bottom", [](pyb::handle items, const FPoint& origin) {
    return kc::last_message_local_bottom(load_items(items).items, truncated_origin(origin));
  });
  t.def("_gap_has_message_near", [](pyb::handle items, const FPoint& origin, double local_y1, double local_y2,
                                    double slack) {
    return kc::gap_has_message_near(load_items(items).items, truncated_origin(origin), local_y1, local_y2, slack);
  });
  // Follows the same sequence as the bottom-tail recovery: check the list, load it, append to a
  // copy, then refill. Keep the two alike when changing how results reach the caller's list.
  t.def("_recover_gap_below_last_message", [](pyb::handle items, const cv::Mat& image_bgr, pyb::handle boxes,
                                              const FPoint& origin, int img_w, kc::OcrEnginePtr engine) {
    pyb::list target = require_list(items, "items");
    const PyItems in = load_items(target);
    kc::Items all = in.items;
    const bool ran = kc::append_gap_below_last_message(all, image_bgr, load_boxes(boxes).boxes,
                                                       truncated_origin(origin), img_w, std::move(engine));
    return refill_in_place(target, in, all, ran);
  });
}

// Yes-or-no tests on rectangles sit next to passes that rewrite the item list. The stacked, inject
// and promote passes return through pass_result, and the pruning pass returns through
// slots_to_list.
void bind_picture_passes(ImplTable& t) {
  t.def("_item_overlaps_file_message", [](pyb::handle items, const IRect& rect, const FPoint& origin, double min_iou) {
    return kc::item_overlaps_file_message(load_items(items).items, rect, truncated_origin(origin), min_iou);
  });
  t.def("_rect_looks_like_chat_image", [](const IRect& rect, pyb::handle ocr_boxes, const cv::Mat& bgr) {
    return kc::rect_looks_like_chat_image(rect, load_boxes(ocr_boxes).boxes, bgr);
  });
  // The rectangle comes first and the items second, the reverse of the file-message overlap test
  // above. The order is part of the Python call and cannot be evened out without changing callers.
  t.def("_rect_covered_by_media_items", [](const IRect& rect, pyb::handle items, const FPoint& origin, double min_iou) {
    return kc::rect_covered_by_media_items(rect, load_items(items).items, truncated_origin(origin), min_iou);
  });
  t.def("_rect_passes_image_inject_heuristic", [](const IRect& rect, pyb::handle ocr_boxes, const cv::Mat& bgr,
                                                  int img_w) {
    return kc::rect_passes_image_inject_heuristic(rect, load_boxes(ocr_boxes).boxes, bgr, img_w);
  });
  t.def("_recover_stacked_image_items_from_visual", [](pyb::handle items, const cv::Mat& image_bgr, pyb::handle boxes,
                                                       const FPoint& origin, int img_w) {
    // Loaded once and shared by the pass and by pass_result, so the slots are matched against the
    // same set of items they were made from.
    const PyItems in = load_items(items);
    return pass_result(items, in,
                       kc::recover_stacked_image_items_from_visual_slots(in.items, image_bgr, load_boxes(boxes).boxes,
                                                                         truncated_origin(origin), img_w));
  });
  t.def("_inject_missing_image_items", [](pyb::handle items, const cv::Mat& image_bgr, pyb::handle boxes,
                                          const FPoint& origin, int img_w) {
    const PyItems in = load_items(items);
    return pass_result(items, in,
                       kc::inject_missing_image_items_slots(in.items, image_bgr, load_boxes(boxes).boxes,
                                                            truncated_origin(origin), img_w));
  });
  t.def("_promote_misclassified_image_messages", [](pyb::handle items, const cv::Mat& image_bgr, pyb::handle boxes,
                                                    const FPoint& origin, int /*img_w*/) {
    const PyItems in = load_items(items);
    return pass_result(items, in,
                       kc::promote_misclassified_image_messages_slots(in.items, image_bgr, load_boxes(boxes).boxes,
                                                                      truncated_origin(origin)));
  });
  // Needs no image, boxes or origin. The list is built from the slots and the loaded items, and
  // the caller's handle is not passed on.
  t.def("_prune_dimension_noise_items", [](pyb::handle items) {
    const PyItems in = load_items(items);
    return slots_to_list(kc::prune_dimension_noise_items_slots(in.items), in);
  });
}

}  // namespace

// The groups register separate names and share no state, so they may be called in another order. A
// new group has to be added here, or its functions are never registered.
void bind_recovery(ImplTable& t) {
  bind_recovery_text_tests(t);
  bind_recovery_senders(t);
  bind_text_recovery(t);
  bind_picture_passes(t);
}

}  // namespace kx::bind::chatlens

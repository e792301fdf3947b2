// Item geometry clean-up: texture valleys and nickname-row cuts, stacked
// media, overlapping media, layout sides, the left media column, file
// messages, absurd and phantom items, wrapped lines and the line merge gap.
#include <optional>
#include <vector>

#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/loose_args.hpp"
#include "bindings/chatlens/pass_results.hpp"
#include "chatlens/geometry/file_messages.hpp"
#include "chatlens/geometry/layout_sides.hpp"
#include "chatlens/geometry/media_column.hpp"
#include "chatlens/geometry/media_overlap.hpp"
#include "chatlens/geometry/merge_gap.hpp"
#include "chatlens/geometry/pair_merge.hpp"
#include "chatlens/geometry/pruning.hpp"
#include "chatlens/senders/sender_rows.hpp"
#include "chatlens/geometry/stacked_split.hpp"
#include "chatlens/geometry/subrect_groups.hpp"
#include "chatlens/geometry/valleys.hpp"
#include "chatlens/geometry/wrapped_lines.hpp"

namespace kx::bind::chatlens {
namespace {
namespace kc = kx::chatlens;

using OptText = std::optional<py::Text>;
using OptRects = std::optional<std::vector<IRect>>;

// Lets a Python None stand for a missing name or joined text, so the rules below can take plain
// text and need no null case.
py::Text text_or_empty(const OptText& text) { return text.value_or(py::Text()); }

// Functions on rects and pixels are bound directly. The sender-row search needs the OCR boxes,
// which are Python objects, so it gets a lambda that loads them first.
void bind_rect_cuts(ImplTable& t) {
  t.def("_find_texture_valley_ys_in_rect", &kc::find_texture_valley_ys_in_rect);
  t.def("_split_local_rect_at_valleys", &kc::split_local_rect_at_valleys);
  t.def("_split_local_rect_at_sender_rows", &kc::split_local_rect_at_sender_rows);
  t.def("_group_image_like_subrects", &kc::group_image_like_subrects);
  t.def("_interior_sender_rows_in_local_rect", [](double lx1, double ly1, double lx2, double ly2, pyb::handle boxes,
                                                  int img_w) {
    return kc::interior_sender_rows_in_local_rect(lx1, ly1, lx2, ly2, load_boxes(boxes).boxes, img_w);
  });
}

void bind_stacked_media(ImplTable& t) {
  t.def("_looks_like_stacked_media_rect", &kc::looks_like_stacked_media_rect);
  // The origin is accepted with fractions and goes through truncated_origin before the split, as
  // in the other passes here that take one. Keep that step when adding a pass, or its items would
  // be placed against a different origin.
  t.def("_split_stacked_media_item_rects", [](const kc::PseudoItem& it, const cv::Mat& image_bgr, pyb::handle boxes,
                                              const FPoint& origin, int img_w, const OptRects& image_like) {
    return kc::split_stacked_media_item_rects(it, image_bgr, load_boxes(boxes).boxes, truncated_origin(origin), img_w,
                                              image_like);
  });
  // The image and the image-like rects hold their places in the argument list, but the split works
  // from items, boxes, origin and width. Changing those two arguments does not change the result,
  // in contrast to the single-item function above, which passes both on.
  t.def("_split_stacked_media_items", [](pyb::handle items, const cv::Mat& /*image_bgr*/, pyb::handle boxes,
                                         const FPoint& origin, int img_w, const OptRects& /*image_like*/) {
    const PyItems in = load_items(items);
    // The result is built from the caller's list, the loaded record and the slots together, so
    // `in` must be kept until here and its items must not be reordered in between.
    return pass_result(items, in,
                       kc::split_stacked_media_items_slots(in.items, load_boxes(boxes).boxes, truncated_origin(origin),
                                                           img_w));
  });
  t.def("_split_tall_image_like_rects", [](pyb::handle bgr, pyb::object rects, pyb::handle boxes,
                                           int img_w) -> pyb::object {
    // Without an image or rects the caller's own object comes back, None included. This happens
    // before the boxes are loaded, so bad boxes go unnoticed on this path.
    if (bgr.is_none() || !pyb::bool_(rects)) return rects;
    // Must outlive `image`, which is used until the return expression has been evaluated; hence a
    // local here and not a temporary in the call.
    pyb::object keep;
    const cv::Mat image = to_mat(bgr, keep);
    return pyb::cast(kc::split_tall_image_like_rects(image, rects.cast<std::vector<IRect>>(),
                                                     load_boxes(boxes).boxes, img_w));
  });
  t.def("_merge_overlapping_media_items", [](pyb::handle items) {
    const PyItems in = load_items(items);
    return pass_result(items, in, kc::merge_overlapping_media_items_slots(in.items));
  });
}

// Both item passes return a list, while the column estimate returns just its x value and leaves
// the items alone. The snap takes no such x as an argument, so calling the estimate first does not
// influence it.
void bind_columns(ImplTable& t) {
  t.def("_normalize_layout_sides", [](pyb::handle items, const FPoint& origin, int img_w) {
    const PyItems in = load_items(items);
    return pass_result(items, in, kc::normalize_layout_sides_slots(in.items, truncated_origin(origin), img_w));
  });
  t.def("_infer_chat_bubble_left_x", [](pyb::handle items, const FPoint& origin, int img_w) {
    return kc::infer_chat_bubble_left_x(load_items(items).items, truncated_origin(origin), img_w);
  });
  t.def("_snap_left_media_to_chat_column", [](pyb::handle items, const FPoint& origin, int img_w) {
    const PyItems in = load_items(items);
    return pass_result(items, in,
                       kc::snap_left_media_to_chat_column_slots(in.items, truncated_origin(origin), img_w));
  });
  t.def("_media_side_from_x", &kc::media_side_from_x);
}

// The signal count and the message test look at boxes, the item builder at names, and the
// reclassifier at whole items together with the boxes around them.
void bind_file_messages(ImplTable& t) {
  t.def("_file_signal_count", [](pyb::handle boxes) { return kc::file_signal_count(load_boxes(boxes).boxes); });
  t.def("_is_phantom_duration_video", loose(&kc::is_phantom_duration_video));
  // The joined text may be None, for a cluster without readable text; the boxes and the block's
  // width and height are still judged then.
  t.def("_looks_like_file_message", [](const OptText& joined, pyb::handle boxes, double bw, double bh) {
    return kc::looks_like_file_message(text_or_empty(joined), load_boxes(boxes).boxes, bw, bh);
  });
  t.def("_file_message_item", [](const OptText& joined, const py::Text& aid, const py::Text& side) {
    return kc::file_message_item(text_or_empty(joined), aid, side);
  });
  // The width is accepted to keep the argument list and is not passed on, so the outcome rests on
  // items, boxes and origin.
  t.def("_reclassify_mislabeled_files", [](pyb::handle items, pyb::handle boxes, const FPoint& origin, int /*img_w*/) {
    const PyItems in = load_items(items);
    return slots_to_list(
        kc::reclassify_mislabeled_files_slots(in.items, load_boxes(boxes).boxes, truncated_origin(origin)), in);
  });
}

// Each prune loads the items, asks for slots and builds a list from them. The caller's list is not
// edited, so the returned list has to be used.
void bind_pruning(ImplTable& t) {
  // Takes no image height, unlike the two prunes below, so its idea of oversized can rest on the
  // items alone.
  t.def("_prune_oversized_text_items", [](pyb::handle items) {
    const PyItems in = load_items(items);
    return slots_to_list(kc::prune_oversized_text_items_slots(in.items), in);
  });
  t.def("_prune_absurd_item_rects", [](pyb::handle items, int img_h) {
    const PyItems in = load_items(items);
    return slots_to_list(kc::prune_absurd_item_rects_slots(in.items, img_h), in);
  });
  t.def("_prune_phantom_media_items", [](pyb::handle items, int img_h) {
    const PyItems in = load_items(items);
    return slots_to_list(kc::prune_phantom_media_items_slots(in.items, img_h), in);
  });
}

// From small to large: tests on two names or two items, the merge of one pair, then the pass over
// a whole list. The pair functions take the earlier item first, and swapping the arguments asks a
// different question.
void bind_wrapped_lines(ImplTable& t) {
  t.def("_looks_like_wrapped_filename", [](const OptText& prev_name, const OptText& cur_name) {
    return kc::looks_like_wrapped_filename(text_or_empty(prev_name), text_or_empty(cur_name));
  });
  t.def("_same_bubble_column", [](const kc::PseudoItem& prev, const kc::PseudoItem& cur, int img_w,
                                  const FPoint& origin) {
    return kc::same_bubble_column(prev, cur, img_w, truncated_origin(origin));
  });
  // Answers whether to merge and changes nothing. The merge itself is the separate pair function
  // below, which is given neither width nor origin and so cannot repeat this column check.
  t.def("_should_merge_wrapped_message", [](const kc::PseudoItem& prev, const kc::PseudoItem& cur, int img_w,
                                            const FPoint& origin) {
    return kc::should_merge_wrapped_message(prev, cur, img_w, truncated_origin(origin));
  });
  t.def("_merge_message_pair", &kc::merge_message_pair);
  t.def("_merge_wrapped_message_items", [](pyb::handle items, int img_w, const FPoint& origin) {
    const PyItems in = load_items(items);
    return pass_result(items, in, kc::merge_wrapped_message_items_slots(in.items, img_w, truncated_origin(origin)));
  });
  // The fallback is handed to the estimator, so a caller chooses the gap for input from which none
  // can be estimated.
  t.def("_estimate_merge_gap", [](pyb::handle boxes, double fallback) {
    return kc::estimate_merge_gap(load_boxes(boxes).boxes, fallback);
  });
}

}  // namespace

// Registers the groups one after another under distinct names. The order here has no bearing on
// the order in which the passes run, which is up to the caller.
void bind_geometry(ImplTable& t) {
  bind_rect_cuts(t);
  bind_stacked_media(t);
  bind_columns(t);
  bind_file_messages(t);
  bind_pruning(t);
  bind_wrapped_lines(t);
}

}  // namespace kx::bind::chatlens

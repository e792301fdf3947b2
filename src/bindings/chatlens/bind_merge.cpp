// Bubble merging: wrapped-line text tests, line geometry, the same-bubble
// decision and its pass, cluster splitting and false picture tails.
#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/loose_args.hpp"
#include "chatlens/merge/bubble_merge.hpp"
#include "chatlens/merge/cluster_split.hpp"
#include "chatlens/merge/false_tails.hpp"
#include "chatlens/items/line_geometry.hpp"
#include "chatlens/names/wrapped_text.hpp"

namespace kx::bind::chatlens {

namespace kc = kx::chatlens;

namespace {

// Passes its five arguments on unchanged. Its own parameter list, not that of the kc function, is
// what the table sees, so a change to the kc signature stops here until this wrapper is edited.
bool should_merge(const kc::PseudoItem& prev, const kc::PseudoItem& cur, int img_w, const cv::Mat& image_bgr,
                  FPoint origin) {
  return kc::should_merge_bubble_message_lines(prev, cur, img_w, image_bgr, origin);
}

}  // namespace

// Registers the merge rules one by one and holds no merge logic itself. The two box tests, the
// bubble-shape test and the false-tail test are bound by bare address, while the text tests and
// the list passes go through loose().
void bind_merge(ImplTable& t) {
  t.def("_looks_like_address_or_long_body", loose(&kc::looks_like_address_or_long_body));
  t.def("_names_are_fuzzy_ocr_dup", loose(&kc::names_are_fuzzy_ocr_dup));
  t.def("_looks_like_wrapped_line_continuation", loose(&kc::looks_like_wrapped_line_continuation));
  t.def("_join_wrapped_message_names", loose(&kc::join_wrapped_message_names));
  t.def("_ocr_boxes_same_wrap_column", &kc::ocr_boxes_same_wrap_column);
  t.def("_bubble_line_x_overlap", &kc::bubble_line_x_overlap);
  t.def("_is_text_line_bubble_shape", &kc::is_text_line_bubble_shape);
  t.def("_looks_like_false_image_text_tail", &kc::looks_like_false_image_text_tail);
  t.def("_merge_false_image_text_tails", loose(&kc::merge_false_image_text_tails));
  t.def("_demote_text_line_fake_images", loose(&kc::demote_text_line_fake_images));
  // This is the local wrapper above, not the kc function of the longer name.
  t.def("_should_merge_bubble_message_lines", &should_merge);
  t.def("_merge_adjacent_bubble_message_items", loose(&kc::merge_adjacent_bubble_message_items));
  t.def("_split_cluster_for_messages", loose(&kc::split_cluster_for_messages));
}

}  // namespace kx::bind::chatlens

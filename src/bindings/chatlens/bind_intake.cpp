// OCR intake: rows to boxes, line clusters, interface noise, the shared text
// tests and file-message names.
#include "bindings/chatlens/loose_args.hpp"
#include "chatlens/intake/clustering.hpp"
#include "chatlens/intake/file_names.hpp"
#include "chatlens/intake/noise.hpp"
#include "chatlens/intake/ocr_parse.hpp"
#include "chatlens/text/text_tests.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::bind::chatlens {

namespace kc = kx::chatlens;

// Nearly all of these bindings forward straight to the C++ function, some through `loose`. Just
// the file-name rule at the end has logic of its own, because it must be able to return the
// caller's object.
void bind_intake(ImplTable& t) {
  t.def("parse_rapidocr_result", &kc::parse_rapidocr_result);
  t.def("_cluster_by_y", loose(&kc::cluster_by_y));
  t.def("_cluster_bbox", loose(&kc::cluster_bbox));
  t.def("_to_abs_rect", &kc::to_abs_rect);
  t.def("_looks_like_file_name_fragment", loose(&kc::looks_like_file_name_fragment));
  t.def("_should_try_split_sender", loose(&kc::should_try_split_sender));
  t.def("_is_ocr_icon_noise", loose(&kc::is_ocr_icon_noise));
  t.def("_is_chat_scroll_badge_text", loose(&kc::is_chat_scroll_badge_text));
  t.def("_is_chat_scroll_badge_box", &kc::is_chat_scroll_badge_box);
  t.def("_filter_chat_ui_ocr_boxes", loose(&kc::filter_chat_ui_ocr_boxes));
  t.def("_is_noise_message_item", loose(&kc::is_noise_message_item));
  t.def("_item_height", &kc::item_height);
  // The function has overloads and its bare address would be ambiguous. The cast picks the one
  // taking items and a double; if that signature changes, this line stops compiling.
  t.def("_prune_noise_message_items",
        loose(static_cast<kc::Items (*)(const kc::Items&, double)>(&kc::prune_noise_message_items)));
  t.def("_join_cluster_text", loose(&kc::join_cluster_text));
  t.def("_filename_stem", loose(&kc::filename_stem));
  t.def("_best_filename_from_parts", &kc::best_filename_from_parts);
  t.def("_normalize_file_message_names", loose(&kc::normalize_file_message_names));
  t.def("_is_common_short_reply", loose(&kc::is_common_short_reply));
  t.def("_is_time_text", loose(&kc::is_time_text));
  t.def("_normalize_chat_time_ocr", loose(&kc::normalize_chat_time_ocr));
  t.def("_looks_media_name", loose(&kc::looks_media_name));
  t.def("_is_file_size_token", loose(&kc::is_file_size_token));
  t.def("_looks_like_filename", loose(&kc::looks_like_filename));
  t.def("_strip_leading_ocr_garbage", loose(&kc::strip_leading_ocr_garbage));
  // An empty or blank name comes back as given, None included.
  t.def("_normalize_file_message_name", [](pyb::object name) -> pyb::object {
    // Tested before the cast, so that None is returned as None and not handled as text.
    if (name.is_none()) return name;
    const py::Text text = name.cast<py::Text>();
    // Stripping serves the test alone. A name of two spaces comes back with both spaces, while "
    // a.pdf" goes on to the rule with its leading space still there.
    if (py::strip(text).empty()) return name;
    return pyb::cast(kc::normalize_file_message_name(text));
  });
}

}  // namespace kx::bind::chatlens

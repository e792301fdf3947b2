// The three-column chat layout and the passes that prune or promote by it.
#include "bindings/chatlens/loose_args.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/layout/interior.hpp"
#include "chatlens/layout/pruning.hpp"
#include "chatlens/layout/system_notice.hpp"

namespace kx::bind::chatlens {

namespace kc = kx::chatlens;

// Column limits, column tests and the passes that use them are bound side by side, so a caller can
// check a single limit or test without running a whole prune.
void bind_layout(ImplTable& t) {
  t.def("_max_message_blob_height", &kc::max_message_blob_height);
  t.def("_max_chat_image_height", &kc::max_chat_image_height);
  t.def("_rect_iou_t", &kc::rect_iou_t);
  t.def("_rect_overlaps_image_like", loose(&kc::rect_overlaps_image_like));
  t.def("_allowed_blob_height", loose(&kc::allowed_blob_height));
  t.def("_left_message_edge_max", &kc::left_message_edge_max);
  t.def("_chat_left_edge_max", &kc::chat_left_edge_max);
  t.def("_chat_right_edge_min", &kc::chat_right_edge_min);
  t.def("_chat_center_half_band", &kc::chat_center_half_band);
  // Rect arithmetic answered in real numbers, as for a real-valued rect.
  using ToLocalFn = FRect (*)(FRect, FPoint);
  using SideFromRectFn = py::Text (*)(FRect, FPoint, double, py::TextView);
  // The cast selects the overload that takes and returns real coordinates. Choosing another one
  // would change the type a Python caller gets back.
  t.def("_rect_to_local", static_cast<ToLocalFn>(&kc::rect_to_local));
  t.def("_ocr_box_in_left_column", &kc::ocr_box_in_left_column);
  t.def("_is_at_left_message_column", &kc::is_at_left_message_column);
  t.def("_is_at_right_message_column", &kc::is_at_right_message_column);
  t.def("_is_at_center_message_column", &kc::is_at_center_message_column);
  t.def("_is_mid_zone_not_chat_column", &kc::is_mid_zone_not_chat_column);
  t.def("_layout_side_from_local", loose(&kc::layout_side_from_local));
  // Needs the same kind of cast, here inside `loose`, which has to be given one definite function
  // and not an overload set.
  t.def("_layout_side_from_rect", loose(static_cast<SideFromRectFn>(&kc::layout_side_from_rect)));
  t.def("_item_center_inside_rect", &kc::item_center_inside_rect);
  t.def("_prune_mid_media_mislabels", loose(&kc::prune_mid_media_mislabels));
  t.def("_prune_offcolumn_message_items", loose(&kc::prune_offcolumn_message_items));
  t.def("_is_interior_chat_ocr_item", &kc::is_interior_chat_ocr_item);
  t.def("_promote_interior_ocr_regions_to_images", loose(&kc::promote_interior_ocr_regions_to_images));
}

// Geometry and notice tests of other concerns that the layout rules rest on.
void bind_layout_support(ImplTable& t) {
  // Kept in a function of its own so that these tests can be registered apart from the layout
  // rules. Two compare rects and are bound directly; the two notice tests go through `loose`.
  t.def("_item_rect_iou", &kc::item_rect_iou);
  t.def("_rect_contains", &kc::rect_contains);
  t.def("_is_system_text", loose(&kc::is_system_text));
  t.def("_looks_like_center_system_bar", loose(&kc::looks_like_center_system_bar));
}

}  // namespace kx::bind::chatlens

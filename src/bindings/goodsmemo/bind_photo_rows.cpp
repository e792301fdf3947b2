// Ticks, checkbox markers and the photo rows of one screen.
#include "bindings/goodsmemo/bind_setup.hpp"
#include "bindings/platform/uia_bridge.hpp"
#include "goodsmemo/photo_rows.hpp"

namespace kx::goodsmemo::bind {

namespace {

pyb::dict row_out(const PhotoRow& row) {
  pyb::dict d;
  d["image"] = kx::bind::control_to_python(row.image);
  d["rect"] = row.rect;
  d["ui_selected"] = row.ui_selected;
  // The key is present only for orphans, so readers must test for it or use get() and not index it
  // directly.
  if (row.orphan) d["is_orphan_checkbox"] = true;
  return d;
}

}  // namespace

void bind_photo_rows(ImplTable& t) {
  t.def("_checkmark_aligns_with_image", [](int it, int ib, int marker_top, int marker_bottom) {
    return checkmark_aligns_with_image(it, ib, marker_top, marker_bottom);
  });
  t.def("_is_selected_checkmark_text", [](pyb::handle ctrl) { return is_selected_checkmark_text(*control_in(ctrl)); });
  t.def("_is_photo_checkbox_selected_ui", [](pyb::handle image, ControlList controls) {
    // Covers the conversion of the image and the list as well as the test itself, so an unusable
    // control counts as not selected.
    try {
      return is_photo_checkbox_selected_ui(*control_in(image), controls_in(controls));
    } catch (const std::exception&) {
      return false;
    }
  });
  t.def("_row_already_selected", [](pyb::dict row) {
    // The key is checked first because reading a missing one raises KeyError. pyb::bool_ then
    // applies Python truth, so {"ui_selected": 1} is True, while {} and {"ui_selected": None} are
    // False.
    return row.contains("ui_selected") && pyb::bool_(row["ui_selected"]).cast<bool>();
  });
  t.def("_prefilter_checkbox_markers",
        [](ControlList controls) { return controls_out(prefilter_checkbox_markers(controls_in(controls))); });
  t.def("_is_photo_selected_fast", [](pyb::handle image, ControlList markers) {
    return is_photo_selected_fast(module_env(), *control_in(image), controls_in(markers));
  });
  t.def("_enumerate_photo_rows", [](Hwnd hwnd, OptionalControlList controls) {
    const Env env = module_env();
    pyb::list rows;
    // The list is settled once, before the walk, so all rows are worked out from the same controls
    // and the same environment.
    const Controls list = controls_or_fetch(env, hwnd, optional_controls_in(controls));
    for (const auto& row : enumerate_photo_rows(env, hwnd, list)) rows.append(row_out(row));
    return rows;
  });
}

}  // namespace kx::goodsmemo::bind

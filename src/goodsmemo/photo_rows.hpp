// Ticks and photo rows of the select page. A ticked photo shows a small
// text (the tick glyph) level with the thumbnail's top, in the checkbox
// strip left of it; an unticked one an empty box there. Rows come from the
// exposed thumbnails, plus one row per box whose photo is not exposed.
#pragma once

#include <vector>

#include "goodsmemo/select_frame.hpp"

namespace kx::goodsmemo {

struct PhotoRow {
  ControlPtr image;  // the thumbnail, or the box of an orphan row
  IRect rect;
  bool ui_selected = false;
  bool orphan = false;
};

bool checkmark_aligns_with_image(int it, int ib, int marker_top, int marker_bottom);
bool is_selected_checkmark_text(kx::platform::uia::Control& ctrl);
bool is_photo_checkbox_selected_ui(kx::platform::uia::Control& image, const Controls& controls);
Controls prefilter_checkbox_markers(const Controls& controls);
// Is the photo ticked? For a checkbox box (an orphan row's control) a tick
// level with the box counts, wherever it lies across.
bool is_photo_selected_fast(const Env& env, kx::platform::uia::Control& image, const Controls& markers);
std::vector<PhotoRow> enumerate_photo_rows(const Env& env, Hwnd hwnd, const Controls& controls);

}  // namespace kx::goodsmemo

// The window, control, Save As and select-page services that the download
// flow and the batch picker build on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/geom.hpp"
#include "common/pysem/text.hpp"
#include "platform/uia.hpp"

namespace kx::goodsmemo {

using platform::Hwnd;
using platform::uia::ControlPtr;
using Controls = std::vector<ControlPtr>;

// Trace printers, switched by the module's debug settings.
void dprint(const std::string& message);
void sprint(const std::string& message);

py::Text normalize_text(const std::optional<py::Text>& text);
bool is_unwanted_text(const std::optional<py::Text>& text);
// Forgets the author names learnt from earlier note pages.
void reset_learned_author_names();

bool miniapp_window_matches(Hwnd hwnd);
std::optional<Hwnd> search_miniapp_hwnd(double timeout);
void maximize_miniapp_height(Hwnd hwnd);
Controls get_controls(Hwnd hwnd);
Controls get_controls_safe(Hwnd hwnd, int retries = 3);
bool wait_window_ready(Hwnd hwnd, double timeout);
bool wait_controls_ready(Hwnd hwnd, double timeout, int min_controls);
Controls wait_target_control(Hwnd hwnd, const std::vector<py::Text>& candidates, double timeout);
bool click_named_control(Hwnd hwnd, const std::vector<py::Text>& candidates, double wait_after, double timeout);
std::string wait_post_confirm_download_state(Hwnd hwnd, double timeout);
// A landed archive: its path, and whether it is the file the dialog saved
// (rather than the newest archive found elsewhere).
struct SavedArchive {
  std::optional<std::filesystem::path> path;
  bool expected = false;
};
SavedArchive save_zip_from_dialog(double begin_ts, bool close_miniapp, Hwnd hwnd);
SavedArchive confirm_miniapp_download_then_save(Hwnd hwnd, double begin_ts, bool close_miniapp, const py::Text& label);

struct YBounds {
  int content_top = 0, footer_top = 0, content_left = 0;
};
struct PhotoRow {
  ControlPtr image;
  IRect rect;
  bool ui_selected = false;
  bool is_orphan_checkbox = false;
};

IRect miniapp_window_rect(Hwnd hwnd);
IRect control_rect_key(const ControlPtr& ctrl);
std::string control_type_name(const ControlPtr& ctrl);
IRect get_select_list_content_rect(Hwnd hwnd);
Hwnd find_chrome_render_hwnd(Hwnd root);
bool focus_select_page(Hwnd hwnd);
bool click_control_center(const ControlPtr& ctrl, double wait_after);
bool has_select_download_header(Hwnd hwnd, const Controls& controls);
YBounds get_select_content_y_bounds(Hwnd hwnd, const Controls& controls);
std::pair<bool, std::string> is_photo_thumbnail_image(const ControlPtr& ctrl, IRect win_rect, const Controls& controls,
                                                      const std::optional<YBounds>& y_bounds, bool quiet);
Controls collect_select_page_media_images(Hwnd hwnd, const Controls& controls);
Controls prefilter_checkbox_markers(const Controls& controls);
bool is_photo_selected_fast(const ControlPtr& ctrl, const Controls& markers);
bool is_selected_checkmark_text(const ControlPtr& ctrl);
bool checkmark_aligns_with_image(int it, int ib, int marker_top, int marker_bottom);
std::vector<PhotoRow> enumerate_photo_rows(Hwnd hwnd, const Controls& controls);
bool long_press_control(const ControlPtr& ctrl, Hwnd hwnd, std::optional<double> seconds);
void debug_dump_select_page_controls(Hwnd hwnd, const py::Text& step, const std::optional<Controls>& controls);

}  // namespace kx::goodsmemo

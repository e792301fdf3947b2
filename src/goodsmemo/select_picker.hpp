// The batch picker of the select page ("选择下载"): footer counts, checkbox
// clicks, the back control, the list's scroll step, its probes and end
// tests, and the accumulation of one batch of ticks.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "goodsmemo/services.hpp"

namespace kx::goodsmemo {

// ---- Footer counts --------------------------------------------------------
// (photos, videos) ticked, from the footer's "图片N" / "视频M" texts.
std::pair<int, int> parse_selection_count_from_ui(const Env& env, Hwnd hwnd, const std::optional<Controls>& controls);
int batch_photo_count(const Env& env, Hwnd hwnd, int batch_start_img, const std::optional<Controls>& controls);

// ---- Checkbox clicks --------------------------------------------------------
std::optional<IPoint> photo_checkbox_click_pos(const ControlPtr& ctrl);
std::optional<IPoint> photo_image_center_click_pos(const ControlPtr& ctrl);
bool click_checkbox_fast(const Env& env, const ControlPtr& ctrl, bool is_orphan);

// ---- Back control -------------------------------------------------------------
bool click_select_page_back(const Env& env, Hwnd hwnd);

// ---- Scroll target, wheel and step ----------------------------------------------
ControlPtr find_select_page_scroll_target(const Env& env, Hwnd hwnd);
bool send_wm_mousewheel(const Env& env, Hwnd hwnd_target, double screen_x, double screen_y, int delta);
bool scroll_select_page_step(const Env& env, Hwnd hwnd, const std::string& direction, std::optional<int> wheel_times,
                             std::optional<double> step_sleep);

// ---- Probes and end tests ----------------------------------------------------------
struct Probe {
  int max_bottom = 0, visible_count = 0, min_top = 0;
  bool empty() const { return max_bottom == 0 && visible_count == 0 && min_top == 0; }
  friend bool operator==(const Probe&, const Probe&) = default;
};
std::string probe_text(const Probe& p);  // "(b, n, t)"

Probe select_scroll_probe(const Env& env, Hwnd hwnd, const std::optional<Controls>& controls);
bool select_list_at_bottom(const Env& env, Hwnd hwnd, const std::optional<Controls>& controls);
bool scroll_list_stagnant(const Probe& before, const Probe& after, bool moved);
std::string select_page_list_fingerprint(const Env& env, Hwnd hwnd, const std::optional<Controls>& controls);
bool scroll_no_move_streak(const std::optional<std::string>& before, const std::optional<std::string>& after,
                           bool moved);
int select_page_media_max_bottom(const Env& env, Hwnd hwnd);

// ---- Scroll pattern and the ends --------------------------------------------------
bool scroll_via_scroll_pattern(const Env& env, const ControlPtr& target, const std::string& direction, int times);
void scroll_select_page_to_top(const Env& env, Hwnd hwnd, int max_rounds);
bool scroll_select_page_to_bottom(const Env& env, Hwnd hwnd, int max_rounds);

// ---- One batch ------------------------------------------------------------------------
// The last photo a batch ticked: its thumbnail, or the box of a row whose
// thumbnail the tree does not expose.
struct LastPhoto {
  ControlPtr control;
  bool orphan = false;
};
struct BatchOutcome {
  int ticked = 0;            // photos ticked by this call, from the footer
  bool list_ended = false;   // whether the end of the list was reached
  std::optional<LastPhoto> last;
};

// Ticks up to `max_count` photos screen by screen, scrolling down between
// screens, until the batch is full or the list has ended. Rows at or
// before `start_after` (the previous batch's last photo) are passed over.
BatchOutcome accumulate_selection_for_batch(const Env& env, Hwnd hwnd, int max_count, const py::Text& batch_label,
                                            const std::optional<LastPhoto>& start_after = std::nullopt);

}  // namespace kx::goodsmemo

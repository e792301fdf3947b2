// The select page ("选择下载"): its page tests, the visible band of the
// list, the scroll rectangle, the render child window, and small services
// (focus without clicking, a centre click, rect keys, type names).
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include "goodsmemo/controls.hpp"

namespace kx::goodsmemo {

// (content_top, footer_top, content_left) of the visible list.
struct ListBounds {
  int content_top = 0;
  int footer_top = 0;
  int content_left = 0;
};

IRect miniapp_window_rect(Hwnd hwnd);  // (0, 0, 0, 0) when unreadable
ListBounds get_select_content_y_bounds(const Env& env, Hwnd hwnd, const Controls& controls);
IRect get_select_list_content_rect(Hwnd hwnd);
bool has_select_download_header(const Controls& controls);
bool is_select_download_page(const Env& env, Hwnd hwnd);
bool is_select_download_multi_mode(const Controls& controls);
bool has_over_100m_limit_dialog(Hwnd hwnd);
Hwnd find_chrome_render_hwnd(Hwnd root);
bool focus_select_page(const Env& env, Hwnd hwnd);
bool click_control_center(kx::platform::uia::Control& control, double wait_after);
IRect control_rect_key(kx::platform::uia::Control& control);
std::string control_type_name(kx::platform::uia::Control& control);

// A left-button release whose failure is ignored (after an error that
// followed a press).
void release_left_button_quietly();

// The list given, or the window's tree read with retries.
Controls controls_or_fetch(const Env& env, Hwnd hwnd, const std::optional<Controls>& controls);

// "(1, 2)" or "(1,2)" for log lines; "(l, t, r, b)" and "(l,t,r,b)".
std::string ints_in_parens(std::initializer_list<int> values, const char* separator);
std::string rect_tuple_text(const IRect& r);
std::string rect_bare_text(const IRect& r);

}  // namespace kx::goodsmemo

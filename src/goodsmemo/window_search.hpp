// The mini-program's own browser-class window: the strict match rule, the
// search below the client's main window and among top-level windows, and
// the stretch of its height to the monitor's work area.
#pragma once

#include <string>
#include <vector>

#include "goodsmemo/env.hpp"
#include "platform/platform.hpp"

namespace kx::goodsmemo {

using Hwnd = kx::platform::Hwnd;

// What makes a window the mini-program's; the defaults are the product
// note's. A variant names its own title word and banner.
struct WindowLook {
  Text title_word = U"商品笔记";       // the title must contain it
  std::vector<Text> title_refusals;   // a title containing one of these is refused
  std::string search_banner = "========== 开始搜索小程序窗口 ==========";
  bool report_main_window = true;     // log the client's main window when found
};

bool is_editor_window_title(TextView title);
bool miniapp_window_matches(Hwnd hwnd, const WindowLook& look = {});
Hwnd find_wechat_main_hwnd();
std::vector<Hwnd> list_children(Hwnd hwnd);
Hwnd find_child_miniapp_hwnd(Hwnd root, const WindowLook& look = {});
Hwnd find_miniapp_hwnd(const WindowLook& look = {});
// 0 when the limit passed.
Hwnd search_miniapp_hwnd(const Env& env, double timeout, const WindowLook& look = {});
void maximize_miniapp_height(const Env& env, Hwnd hwnd);

// "0x1a2b" for log lines.
std::string hex_handle(Hwnd hwnd);

}  // namespace kx::goodsmemo

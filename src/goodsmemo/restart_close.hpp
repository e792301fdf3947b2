// The two steps around a note download: clearing the mini-program's
// restart prompt, and closing its window with WM_CLOSE only.
#pragma once

#include <functional>
#include <string>

#include "goodsmemo/services.hpp"

namespace kx::goodsmemo {

// Clicks the restart prompt's "确定" (beside it, else inside the page's
// first group) within `timeout` seconds; whether it clicked.
// A downloader's variant: its two lines.
struct PromptStyle {
  std::string clicked_line = "[GoodsMemoV2] 检测到更新重启提示，已点击“确定”";
  std::string clicked_parent_line = "[GoodsMemoV2] 检测到更新重启提示，已点击“确定”(父容器)";
};
bool handle_restart_update_dialog(const Env& env, Hwnd hwnd, double timeout, const PromptStyle& style = {});

// Posts WM_CLOSE to the note window (searched for when `hwnd` is 0) after
// checking that it is still the note window, and waits up to `timeout`
// seconds for it to go. Never a keystroke, never a process kill.
// A downloader's variant: its tag, its window test and search (empty: the
// note window's), its lines, whether a failed post is logged.
struct CloseStyle {
  std::string tag = "[GoodsMemoV2] ";
  std::function<bool(Hwnd)> matches;
  std::function<Hwnd(double)> search;
  std::string mismatch_line = "hwnd 已不匹配商品笔记特征，放弃关闭";
  std::string timeout_line = "警告: 关闭小程序超时（窗口可能仍在）";
  bool log_post_failure = false;
};
void close_miniapp_window(const Env& env, Hwnd hwnd, double timeout, const CloseStyle& style = {});

}  // namespace kx::goodsmemo

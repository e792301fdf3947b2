// The pro note's archive through its one-key download: the bottom "下载",
// the panel's "一键下载文案和图片", the Save As dialog confirmed with Enter,
// then the archive awaited or looked up.
#pragma once

#include <optional>
#include <string>

#include "goodsmemo/env.hpp"
#include "platform/uia.hpp"

namespace kx::goodsmemo_max {

using kx::goodsmemo::Env;
using kx::platform::Hwnd;

// The saved archive's path (it may still be growing), or nullopt.
std::optional<std::string> download_zip_via_dialog(const Env& env, Hwnd hwnd);

// A "下载" click (top-most first) that made the panel appear.
bool click_bottom_download(const Env& env, Hwnd hwnd, double timeout);
// A "一键下载文案和图片" control clicked without error.
bool click_one_key_download(const Env& env, Hwnd hwnd, double timeout);
// Click, double click, Invoke, focus and Enter: the first that completes.
bool try_click(const kx::platform::uia::ControlPtr& control);
// One Enter key press; errors ignored.
void send_enter();

}  // namespace kx::goodsmemo_max

// The two steps around a note download: clearing the mini-program's
// restart prompt, and closing its window with WM_CLOSE only.
#pragma once

#include "goodsmemo/services.hpp"

namespace kx::goodsmemo {

// Clicks the restart prompt's "确定" (beside it, else inside the page's
// first group) within `timeout` seconds; whether it clicked.
bool handle_restart_update_dialog(const Env& env, Hwnd hwnd, double timeout);

// Posts WM_CLOSE to the note window (searched for when `hwnd` is 0) after
// checking that it is still the note window, and waits up to `timeout`
// seconds for it to go. Never a keystroke, never a process kill.
void close_miniapp_window(const Env& env, Hwnd hwnd, double timeout);

}  // namespace kx::goodsmemo

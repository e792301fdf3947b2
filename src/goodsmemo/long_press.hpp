// The long press on a thumbnail that switches the select page into
// multi-select: cursor to the centre, left button down, held, released;
// each step through the UI Automation layer first, the Windows mouse calls
// second.
#pragma once

#include <optional>

#include "goodsmemo/select_frame.hpp"

namespace kx::goodsmemo {

// True when a press and a release were both sent. However the call ends
// after a press, a release is sent.
bool long_press_control(const Env& env, kx::platform::uia::Control& ctrl, Hwnd hwnd, std::optional<double> seconds);

}  // namespace kx::goodsmemo

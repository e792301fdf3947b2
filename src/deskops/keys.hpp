// Synthesised key strokes (keybd_event, scan code 0, no extra data). They
// reach whichever window holds the keyboard focus.
#pragma once

#include "platform/platform.hpp"

namespace kx::deskops {

using kx::platform::Hwnd;

// Modifier down, key down, `hold` seconds, key up, modifier up.
void chord(int modifier, int key, double hold);
// Key down, `hold` seconds, key up.
void tap(int key, double hold);

// Is `hwnd` (or a window inside it) the foreground window now?
bool is_foreground(Hwnd hwnd);

// Alt+F4 for `hwnd`: brought to the front and pressed only while it is the
// foreground window, so the keys can close nothing else. Whether they were
// sent.
bool alt_f4(Hwnd hwnd, double settle, double hold);

// Polls IsWindow until the window is gone; a failing query counts as gone.
bool wait_window_gone(Hwnd hwnd, double timeout, double interval);

}  // namespace kx::deskops

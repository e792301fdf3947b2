// The note window's control tree as one flat list, the window sanity test,
// the page signature and the two readiness waits (settled, enough controls).
#pragma once

#include <string>
#include <vector>

#include "goodsmemo/env.hpp"
#include "platform/uia.hpp"

namespace kx::goodsmemo {

using Hwnd = kx::platform::Hwnd;
using ControlPtr = kx::platform::uia::ControlPtr;
using Controls = std::vector<ControlPtr>;

// Every descendant of the window; empty on any error.
Controls get_controls(Hwnd hwnd);
// The same with retries on errors; a missing element or an empty tree is
// an answer, not retried.
Controls get_controls_safe(const Env& env, Hwnd hwnd, int retries);
bool window_valid(Hwnd hwnd);
// Names (first 20 characters) and rectangles of all controls, in one text.
Text collect_state_signature(Hwnd hwnd);
bool wait_window_ready(const Env& env, Hwnd hwnd, double timeout);
bool wait_controls_ready(const Env& env, Hwnd hwnd, double timeout, int min_controls);

// A control's name, "" for none.
Text name_of(kx::platform::uia::Control& control);

// repr-style numbers for log lines: 30.0, 1.25.
std::string num(double value);

}  // namespace kx::goodsmemo

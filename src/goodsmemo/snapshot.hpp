// A labelled snapshot of the select page for the debug output: page state,
// key controls, every sized image with the photo test's verdict, and the
// photo rows of the screen.
#pragma once

#include <optional>
#include <string>

#include "goodsmemo/select_frame.hpp"

namespace kx::goodsmemo {

void debug_dump_select_page_controls(const Env& env, Hwnd hwnd, const std::string& step,
                                     const std::optional<Controls>& controls);

}  // namespace kx::goodsmemo

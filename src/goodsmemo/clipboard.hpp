// Clipboard text and the copy keystroke, as the save step uses them to learn
// the file name that the Save As dialog proposes.
#pragma once

#include "goodsmemo/env.hpp"

namespace kx::goodsmemo {

void clear_clipboard_text();
// The clipboard's text, trimmed: Unicode text, else 8-bit text as GBK; ""
// when there is none or on any failure.
Text read_clipboard_text();
// Ctrl+C to whatever holds the keyboard focus.
void send_ctrl_c();

}  // namespace kx::goodsmemo

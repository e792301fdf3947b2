// Clipboard text and the copy keystroke.
#include "bindings/goodsmemo/bind_setup.hpp"
#include "goodsmemo/clipboard.hpp"

namespace kx::goodsmemo::bind {

void bind_clipboard(ImplTable& t) {
  t.def("_clear_clipboard_text", []() { clear_clipboard_text(); });
  t.def("_read_clipboard_text", []() { return read_clipboard_text(); });
  t.def("_send_ctrl_c", []() { send_ctrl_c(); });
}

}  // namespace kx::goodsmemo::bind

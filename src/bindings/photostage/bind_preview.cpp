// The preview window: find, wait, copy to a file, close.
#include "bindings/deskops/module_support.hpp"
#include "bindings/photostage/natives.hpp"
#include "photostage/preview.hpp"

namespace kx::photostage::bind {

namespace kbd = kx::bind::deskops;

kx::deskops::DebugLog& log() {
  static kx::deskops::DebugLog instance;
  return instance;
}

void bind_preview(pyb::module_& m) {
  m.def("find_preview_hwnd", [] {
    const auto hwnd = find_preview_hwnd();
    return hwnd ? pyb::object(pyb::int_(hwnd)) : pyb::none();
  });
  m.def("wait_preview_window", [](double timeout) { return wait_preview_window(timeout, log()); });
  m.def("send_ctrl_c", [] { send_ctrl_c(); });
  m.def("wait_clipboard_save", [](pyb::handle folder, double timeout, const Text& label) {
    return kbd::path_or_none(wait_clipboard_save(kbd::path_of(folder), timeout, label, log()));
  });
  m.def("copy_from_preview_window",
        [](pyb::handle folder) { return kbd::path_or_none(copy_from_preview_window(kbd::path_of(folder), log())); });
  m.def("close_preview_window", [] { close_preview_window(log()); });
}

}  // namespace kx::photostage::bind

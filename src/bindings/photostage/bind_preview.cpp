// The preview window: find, wait, copy to a file, close.
#include "bindings/deskops/module_support.hpp"
#include "bindings/common/checked_call.hpp"
#include "bindings/photostage/natives.hpp"
#include "photostage/preview.hpp"

namespace kx::photostage::bind {

namespace kbd = kx::bind::deskops;

kx::deskops::DebugLog& log() {
  static kx::deskops::DebugLog instance;
  return instance;
}

void bind_preview(pyb::module_& m) {
  kx::bind::def_checked(m, "find_preview_hwnd", [] {
    const auto hwnd = find_preview_hwnd();
    return hwnd ? pyb::object(pyb::int_(hwnd)) : pyb::none();
  });
  kx::bind::def_checked(m, "wait_preview_window", [](double timeout) { return wait_preview_window(timeout, log()); });
  kx::bind::def_checked(m, "send_ctrl_c", [] { send_ctrl_c(); });
  kx::bind::def_checked(m, "wait_clipboard_save", [](pyb::handle folder, double timeout, const Text& label) {
    return kbd::path_or_none(wait_clipboard_save(kbd::path_of(folder), timeout, label, log()));
  });
  kx::bind::def_checked(m, "copy_from_preview_window",
        [](pyb::handle folder) { return kbd::path_or_none(copy_from_preview_window(kbd::path_of(folder), log())); });
  kx::bind::def_checked(m, "close_preview_window", [] { close_preview_window(log()); });
}

}  // namespace kx::photostage::bind

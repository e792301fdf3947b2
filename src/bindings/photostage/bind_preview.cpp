// The preview window: find, wait, copy to a file, close.
#include <string>
#include <string_view>

#include "bindings/deskops/module_support.hpp"
#include "bindings/common/checked_call.hpp"
#include "bindings/photostage/natives.hpp"
#include "common/checked_file.hpp"
#include "photostage/preview.hpp"

namespace kx::photostage::bind {

namespace kbd = kx::bind::deskops;

namespace {

// `data` written whole as the file at `path` through the checked writer
// (what was there is replaced only once the new file is whole): "" when it
// was, else the step, the path and the system's reason.
std::string write_file(pyb::handle path, const pyb::bytes& data) {
  const std::string_view bytes(PyBytes_AS_STRING(data.ptr()), static_cast<std::size_t>(PyBytes_GET_SIZE(data.ptr())));
  std::string error;
  if (kx::files::replace_file(kbd::path_of(path), bytes, &error)) return error;
  return {};
}

}  // namespace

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
  kx::bind::def_checked(m, "write_file", write_file);
}

}  // namespace kx::photostage::bind

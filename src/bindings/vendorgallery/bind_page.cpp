// Page snapshot, page down, and a picture saved through the preview, whose
// helpers (photostage's and the image component) are the module's imports.
#include "bindings/common/python_values.hpp"
#include "bindings/common/checked_call.hpp"
#include "bindings/common/window_handle.hpp"
#include "bindings/platform/uia_bridge.hpp"
#include "bindings/vendorgallery/natives.hpp"
#include "vendorgallery/page_helpers.hpp"

namespace kx::vendorgallery::bind {

namespace fs = std::filesystem;

namespace {

// A path-like result; nullopt for a false one.
std::optional<fs::path> path_of(pyb::handle value) {
  // The truth test comes before the path conversion, so None or an empty string means "nothing
  // saved" instead of reaching fspath_utf8.
  if (!kx::bind::truthy(value)) return std::nullopt;
  return fs::path(kx::bind::fspath_utf8(value));
}

// A Python error while creating the component, saving or converting the path ends as nullopt, so
// the caller sees a failed save and not an exception.
std::optional<fs::path> save_with_component(double timeout) {
  pyb::object saved;
  try {
    pyb::object image = module_attr("WeChatImage")();
    saved = image.attr("save")(pyb::arg("timeout") = timeout);
    try {
      // Closing has its own try block: a Python error here is dropped, and the path already held
      // in saved is still returned.
      image.attr("close")();
    } catch (pyb::error_already_set&) {
    }
    return path_of(saved);
  } catch (pyb::error_already_set&) {
    return std::nullopt;
  }
}

std::optional<fs::path> copy_from_preview_window() {
  try {
    return path_of(module_attr("_copy_from_preview_window")());
  } catch (pyb::error_already_set&) {
    return std::nullopt;
  }
}

// The two saving hooks turn Python errors into nullopt, but the waiting and closing hooks let them
// through to click_image_and_save. Each one finds its Python function only when it is called.
PreviewHooks preview_hooks() {
  PreviewHooks hooks;
  hooks.wait_preview_window = [](double timeout) {
    return pyb::bool_(module_attr("_wait_preview_window")(pyb::arg("timeout") = timeout)).cast<bool>();
  };
  hooks.save_with_component = save_with_component;
  hooks.copy_from_preview_window = copy_from_preview_window;
  hooks.close_preview_window = [] { module_attr("_close_preview_window")(); };
  return hooks;
}

}  // namespace

void bind_page(pyb::module_& m) {
  using kx::bind::WindowHandle;
  kx::bind::def_checked(m, "get_page_state", [](WindowHandle hwnd) { return get_page_state(hwnd); });
  kx::bind::def_checked(m, "send_page_down", [](WindowHandle hwnd) { return send_page_down(hwnd); });
  kx::bind::def_checked(m, "click_image_and_save", [](WindowHandle hwnd_main, pyb::object img_ctrl) -> pyb::object {
    auto saved = click_image_and_save(hwnd_main, kx::bind::control_from_python(img_ctrl), preview_hooks());
    // No saved file gives None; otherwise the caller gets a pathlib.Path, not a plain string.
    if (!saved) return pyb::none();
    return pyb::module_::import("pathlib").attr("Path")(saved->string());
  });
}

}  // namespace kx::vendorgallery::bind

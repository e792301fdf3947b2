/*
 * Carries requests from the C++ window code into Python and builds Python result objects for it.
 * Helpers are imported and looked up by name at each call, so a replaced function takes effect at
 * once. The module set-up installs the bridges and error translation first, then runs the prelude.
 */
#include "bindings/uiwindows/python_host.hpp"

#include <exception>

#include "bindings/platform/desktop_bridge.hpp"
#include "bindings/platform/uia_bridge.hpp"

namespace kx::uiwindows::bind {

namespace {

pyb::object zo_response() { return pyb::module_::import("kestrix.param").attr("ZoResponse"); }

}  // namespace

std::optional<Text> PythonHost::lang(const Text& text) {
  // A Python None becomes nullopt, while an empty string still comes back as a value.
  pyb::object name = owner_.attr("_lang")(text);
  if (name.is_none()) return std::nullopt;
  return name.cast<Text>();
}

void PythonHost::set_clipboard_text(const Text& text) {
  pyb::module_::import("kestrix.utils").attr("SetClipboardText")(text);
}

void PythonHost::debug(const Text& message) {
  pyb::module_::import("kestrix.logger").attr("zolog").attr("debug")(message);
}

pyb::object response_success() { return zo_response().attr("success")(); }

pyb::object response_failure(const Text& message) { return zo_response().attr("failure")(message); }

pyb::object response_failure_msg(const Text& message) {
  return zo_response().attr("failure")(pyb::arg("msg") = message);
}

void set_up_window_module(pyb::module_& m, pyb::module_ native, std::string_view prelude, const char* filename) {
  kx::bind::install_desktop_bridge();
  kx::bind::install_uia_bridge();
  kx::bind::register_platform_errors();
  // An exception other than WaitTimeout leaves the lambda, which is how pybind11 hands it to the
  // next translator.
  pyb::register_local_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const WaitTimeout& error) {
      PyErr_SetString(PyExc_TimeoutError, error.what());
    }
  });
  pyb::dict ns = m.attr("__dict__");
  // Must be set before the prelude runs, since that code reads its natives from this namespace.
  ns["_kx_native"] = native;
  kx::bind::run_prelude(prelude, filename, ns);
}

}  // namespace kx::uiwindows::bind

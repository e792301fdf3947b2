// The host side of the window classes on this machine: the package's own
// Python helpers (language table through the object's `_lang`, clipboard,
// logger, result type), and the set-up shared by the two window modules.
#pragma once

#include <optional>
#include <string_view>

#include "bindings/common/module_init.hpp"
#include "bindings/common/pybind.hpp"
#include "bindings/common/python_values.hpp"
#include "uiwindows/host.hpp"

namespace kx::uiwindows::bind {

// The host services for one window object (`owner` answers `_lang`).
class PythonHost final : public Host {
 public:
  explicit PythonHost(pyb::object owner) : owner_(std::move(owner)) {}
  std::optional<Text> lang(const Text& text) override;
  void set_clipboard_text(const Text& text) override;
  void debug(const Text& message) override;

 private:
  pyb::object owner_;
};

// kestrix.param.ZoResponse.success(), .failure(message) and
// .failure(msg=message).
pyb::object response_success();
pyb::object response_failure(const Text& message);
pyb::object response_failure_msg(const Text& message);

// Runs `call`; a Python error of the ordinary kind (Exception) comes out as
// HostError with the error's text, so that C++ callers can tell it from an
// interruption, which passes unchanged.
template <class Call>
auto as_host_call(Call&& call) -> decltype(call()) {
  try {
    return call();
  } catch (pyb::error_already_set& error) {
    if (!error.matches(PyExc_Exception)) throw;
    throw HostError(kx::bind::utf8_of_str(pyb::str(error.value()), "an error message"));
  }
}

// Whether a Python value tests true (its __bool__'s error raised as met).
using kx::bind::truthy;

// A fresh module object `<module>._native` for a module's native operations.
using kx::bind::native_module;

// Module set-up: the platform and UI Automation bridges, the error types
// (WaitTimeout as TimeoutError), and the module's Python set-up code run in
// its namespace with the native operations as `_kx_native`.
void set_up_window_module(pyb::module_& m, pyb::module_ native, std::string_view prelude, const char* filename);

}  // namespace kx::uiwindows::bind

// Calls from the platform bridges into Python objects: under the GIL, with
// Python errors turned into PlatformError (NoDesktopError kept as such).
#pragma once

#include "bindings/common/pybind.hpp"
#include "bindings/common/python_values.hpp"

#include <string>
#include <utility>

#include "platform/platform.hpp"

namespace kx::bind::detail {

inline constexpr const char* kPlatformModule = "kestrix._platform";

[[noreturn]] inline void rethrow_as_platform_error(pybind11::error_already_set& error) {
  const bool no_desktop = error.matches(pyb::module_::import(kPlatformModule).attr("NoDesktopError"));
  // The exception's own text, without the traceback pybind11 appends.
  const std::string text = kx::bind::utf8_of_str(pyb::str(error.value()), "an error message");
  if (no_desktop) throw kx::platform::NoDesktopError(text);
  const std::string message = pyb::str(error.type().attr("__name__")).cast<std::string>() + ": " + text;
  throw kx::platform::PlatformError(message);
}

// target.name(args...), the GIL held by the caller.
template <class... A>
pybind11::object call_method(const pybind11::handle& target, const char* name, A&&... args) {
  try {
    return target.attr(name)(std::forward<A>(args)...);
  } catch (pybind11::error_already_set& error) {
    rethrow_as_platform_error(error);
  } catch (pybind11::cast_error& error) {
    throw kx::platform::PlatformError(std::string(name) + ": " + error.what());
  }
}

// An attribute read, the GIL held by the caller.
inline pybind11::object read(const pybind11::handle& target, const char* name) {
  try {
    return target.attr(name);
  } catch (pybind11::error_already_set& error) {
    rethrow_as_platform_error(error);
  }
}

template <class R>
R cast(const pybind11::object& value, const char* what) {
  try {
    return value.cast<R>();
  } catch (pybind11::cast_error& error) {
    throw kx::platform::PlatformError(std::string(what) + " answered an unexpected value: " + error.what());
  }
}

}  // namespace kx::bind::detail

// A window handle handed in by a caller.  A handle is an integer; None, like
// 0, means "no window".  A whole number beyond 64 bits names no window a
// desktop can have and is refused with a ValueError; anything that is no
// whole number is left to the caller's TypeError.
#pragma once

#include <cstdint>

#include "bindings/common/pybind.hpp"
#include "bindings/common/python_values.hpp"

namespace kx::bind {

struct WindowHandle {
  std::int64_t value = 0;

  WindowHandle() = default;
  WindowHandle(std::int64_t h) : value(h) {}  // NOLINT: stands for the handle itself
  operator std::int64_t() const { return value; }
};

// The handle `hwnd` names: None gives 0; an integer (anything with
// __index__ but a float) is taken by value.  Other values are a TypeError,
// a whole number beyond 64 bits a ValueError.
WindowHandle window_handle_of(pyb::handle hwnd);

}  // namespace kx::bind

namespace pybind11::detail {

template <>
struct type_caster<kx::bind::WindowHandle> {
  PYBIND11_TYPE_CASTER(kx::bind::WindowHandle, const_name("int | None"));
  bool load(handle src, bool) {
    if (!src) return false;
    if (!src.is_none() && (PyFloat_Check(src.ptr()) || !PyIndex_Check(src.ptr()))) return false;
    value = kx::bind::window_handle_of(src);
    return true;
  }
  static handle cast(const kx::bind::WindowHandle& h, return_value_policy, handle) {
    return PyLong_FromLongLong(h.value);
  }
};

}  // namespace pybind11::detail

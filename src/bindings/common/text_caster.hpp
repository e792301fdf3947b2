// std::u32string <-> str, code point for code point.
//
// pybind11's own caster goes through the "utf-32" codec, whose decoder takes
// a leading U+FEFF for a byte-order mark and drops it, and whose encoder
// refuses lone surrogates.  This one copies code points both ways, so a str
// reaches C++ and comes back exactly as it was.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace pybind11::detail {

template <>
struct type_caster<std::u32string> {
  PYBIND11_TYPE_CASTER(std::u32string, const_name("str"));

  bool load(handle src, bool /*convert*/) {
    if (!src || !PyUnicode_Check(src.ptr())) return false;
    PyObject* obj = src.ptr();
    Py_ssize_t n = PyUnicode_GET_LENGTH(obj);
    const void* data = PyUnicode_DATA(obj);
    auto size = static_cast<std::size_t>(n);
    switch (PyUnicode_KIND(obj)) {
      case PyUnicode_1BYTE_KIND: {
        auto p = static_cast<const Py_UCS1*>(data);
        value.assign(p, p + size);
        break;
      }
      case PyUnicode_2BYTE_KIND: {
        auto p = static_cast<const Py_UCS2*>(data);
        value.assign(p, p + size);
        break;
      }
      default: {
        auto p = static_cast<const Py_UCS4*>(data);
        value.assign(p, p + size);
        break;
      }
    }
    return true;
  }

  static handle cast(const std::u32string& s, return_value_policy /*policy*/, handle /*parent*/) {
    PyObject* obj = PyUnicode_FromKindAndData(PyUnicode_4BYTE_KIND, s.data(), static_cast<Py_ssize_t>(s.size()));
    if (!obj) throw error_already_set();
    return obj;
  }
};

}  // namespace pybind11::detail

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
    int kind = PyUnicode_KIND(obj);
    const void* data = PyUnicode_DATA(obj);
    value.resize(static_cast<std::size_t>(n));
    for (Py_ssize_t i = 0; i < n; ++i) value[static_cast<std::size_t>(i)] = PyUnicode_READ(kind, data, i);
    return true;
  }

  static handle cast(const std::u32string& s, return_value_policy /*policy*/, handle /*parent*/) {
    PyObject* obj = PyUnicode_FromKindAndData(PyUnicode_4BYTE_KIND, s.data(), static_cast<Py_ssize_t>(s.size()));
    if (!obj) throw error_already_set();
    return obj;
  }
};

}  // namespace pybind11::detail

/*
 * Converts integers, truth values, text, paths and window handles between Python and C++. An error
 * raised by a Python call leaves as error_already_set, while a value refused here leaves as a
 * type_error or value_error. Text passes through replace_surrogates in both directions. The
 * functions call into the interpreter, so the caller must hold its lock.
 */
#include "bindings/common/python_values.hpp"

#include <limits>
#include <stdexcept>

#include "bindings/common/window_handle.hpp"
#include "common/pysem/text.hpp"

namespace kx::bind {

namespace {

// operator.index(value) as a Python int.
pyb::object index_of(pyb::handle value) {
  PyObject* whole = PyNumber_Index(value.ptr());
  if (!whole) throw pyb::error_already_set();
  return pyb::reinterpret_steal<pyb::object>(whole);
}

// Digits of a refused handle shown in the error.
constexpr std::size_t kShownDigits = 40;

}  // namespace

bool truthy(pyb::handle value) {
  const int answer = PyObject_IsTrue(value.ptr());
  if (answer < 0) throw pyb::error_already_set();
  return answer == 1;
}

std::optional<std::int64_t> int64_by_value(pyb::handle value) {
  const pyb::object whole = index_of(value);
  int overflow = 0;
  const long long x = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
  // -1 is also a valid value and the result on overflow, so only a pending Python error marks
  // failure.
  if (x == -1 && PyErr_Occurred()) throw pyb::error_already_set();
  if (overflow != 0) return std::nullopt;
  return static_cast<std::int64_t>(x);
}

std::int64_t saturated_int64(pyb::handle value) {
  const pyb::object whole = index_of(value);
  int overflow = 0;
  const long long x = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
  if (x == -1 && PyErr_Occurred()) throw pyb::error_already_set();
  // 2**70 becomes 2**63 - 1 and -2**70 becomes -2**63, where int64_by_value returns no value.
  if (overflow > 0) return std::numeric_limits<std::int64_t>::max();
  if (overflow < 0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(x);
}

std::string utf8_of_str(pyb::handle text, const char* what) {
  if (!text || !PyUnicode_Check(text.ptr()))
    throw pyb::type_error(std::string(what) + " must be str, not " +
                          std::string(text ? Py_TYPE(text.ptr())->tp_name : "nothing"));
  return py::to_utf8(py::replace_surrogates(text.cast<py::Text>()));
}

pyb::str str_of_utf8(const std::string& utf8) {
  py::Text text;
  try {
    text = py::from_utf8(utf8);
  } catch (const std::invalid_argument&) {
    // Bytes that are not valid UTF-8 become U+FFFD here, so malformed input still yields a str.
    PyObject* decoded = PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace");
    if (!decoded) throw pyb::error_already_set();
    text = pyb::reinterpret_steal<pyb::object>(decoded).cast<py::Text>();
  }
  return pyb::reinterpret_steal<pyb::str>(pyb::cast(py::replace_surrogates(text)).release());
}

std::string fspath_utf8(pyb::handle path) {
  PyObject* text = PyOS_FSPath(path.ptr());
  if (!text) throw pyb::error_already_set();
  // A __fspath__ may return bytes, which utf8_of_str refuses with "a path must be str, not bytes".
  return utf8_of_str(pyb::reinterpret_steal<pyb::object>(text), "a path");
}

pyb::object pathlib_path(const std::string& utf8) {
  if (utf8.empty()) return pyb::none();
  return pyb::module_::import("pathlib").attr("Path")(str_of_utf8(utf8));
}

std::string repr_cut(pyb::handle value, std::size_t max_chars) {
  PyObject* shown = PyObject_Repr(value.ptr());
  if (!shown) throw pyb::error_already_set();
  py::Text text = pyb::reinterpret_steal<pyb::object>(shown).cast<py::Text>();
  // Cutting before encoding keeps the limit from splitting a UTF-8 sequence; the three dots come
  // on top of max_chars.
  const bool cut = text.size() > max_chars;
  if (cut) text.resize(max_chars);
  return py::to_utf8(py::replace_surrogates(text)) + (cut ? "..." : "");
}

WindowHandle window_handle_of(pyb::handle hwnd) {
  if (hwnd.is_none()) return WindowHandle{};
  // Checked before the conversion so that the error speaks of a window handle; a float subclass
  // that defines __index__ is refused too.
  if (PyFloat_Check(hwnd.ptr()) || !PyIndex_Check(hwnd.ptr()))
    throw pyb::type_error(std::string("a window handle must be int or None, not ") + Py_TYPE(hwnd.ptr())->tp_name);
  const std::optional<std::int64_t> h = int64_by_value(hwnd);
  if (!h) throw pyb::value_error("a window handle must fit in 64 bits, not " + repr_cut(hwnd, kShownDigits));
  return WindowHandle{*h};
}

}  // namespace kx::bind

/*
 * Implements the conversions that the type casters in the header call. `to_dyn` and `to_dyn_map`
 * call each other to walk nested Python values, with a per-thread path of open containers that
 * stops cycles and excessive depth; `from_dyn` and `from_dyn_map` walk back the other way. The
 * coordinate readers accept numbers under stricter rules and separate a wrong type from an
 * unusable value. Images go in as a view of array memory and come out as a copy.
 */
#include "bindings/common/casters.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <pybind11/numpy.h>

namespace kx::bind {
namespace {

// Containers nest at most this deep; OCR results and item extras need a
// handful of levels, so anything deeper is refused rather than recursed into.
constexpr std::size_t kMaxNesting = 64;

// The containers being converted on this thread, outermost first: a value
// that holds itself, or nests too deep, is refused with a ValueError.
class NestingGuard {
 public:
  // Compares by identity and only with containers still open, so the same list appearing twice
  // side by side is accepted. The 64th level is accepted and the 65th refused. Both throws come
  // before the push, and the destructor does not run for a constructor that threw, so the path
  // stays balanced.
  explicit NestingGuard(pyb::handle container) {
    auto& path = open_containers();
    for (PyObject* open : path)
      if (open == container.ptr()) throw pyb::value_error("a value that contains itself cannot be converted");
    if (path.size() >= kMaxNesting)
      throw pyb::value_error("a value nested deeper than " + std::to_string(kMaxNesting) +
                             " levels cannot be converted");
    path.push_back(container.ptr());
  }
  // Guards live in nested scopes, so the last entry is this guard's own. A copied guard would pop
  // twice, hence the deleted copies.
  ~NestingGuard() { open_containers().pop_back(); }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  static std::vector<PyObject*>& open_containers() {
    thread_local std::vector<PyObject*> path;
    return path;
  }
};

Dyn list_to_dyn(pyb::handle seq, bool is_tuple) {
  NestingGuard guard(seq);
  DynList out;
  for (pyb::handle item : seq) out.push_back(to_dyn(item));
  return Dyn(std::move(out), is_tuple);
}

}  // namespace

bool is_uint8(const pyb::array& arr) {
  const pyb::dtype dt = arr.dtype();
  return dt.kind() == 'u' && dt.itemsize() == 1;
}

void refuse_text_as_items(pyb::handle value) {
  PyObject* v = value.ptr();
  if (PyUnicode_Check(v) || PyBytes_Check(v) || PyByteArray_Check(v))
    throw pyb::type_error(std::string("must be a list of items, not ") + Py_TYPE(v)->tp_name);
}

FPoint checked_point(pyb::handle value, const char* what, bool first_two_of_more) {
  const auto refuse = [&]() {
    return pyb::value_error(std::string(what) + " must be a pair of finite numbers (x, y) within " +
                            std::to_string(static_cast<long long>(kMaxPixelCoordinate)) + " of 0, not " +
                            pyb::repr(value).cast<std::string>());
  };
  if (!value || !PySequence_Check(value.ptr()) || PyUnicode_Check(value.ptr()) || PyBytes_Check(value.ptr()) ||
      PyByteArray_Check(value.ptr()))
    throw refuse();
  const Py_ssize_t n = PySequence_Size(value.ptr());
  // A length that raises leaves n at -1; with the error cleared, the next test reports it as an
  // ordinary refusal.
  if (n < 0) PyErr_Clear();
  if (n < 2 || (n > 2 && !first_two_of_more)) throw refuse();
  double xy[2];
  for (Py_ssize_t i = 0; i < 2; ++i) {
    pyb::object v = pyb::reinterpret_steal<pyb::object>(PySequence_GetItem(value.ptr(), i));
    if (!v) throw pyb::error_already_set();
    if (PyUnicode_Check(v.ptr()) || PyBytes_Check(v.ptr()) || !PyNumber_Check(v.ptr())) throw refuse();
    const double d = PyFloat_AsDouble(v.ptr());
    // -1.0 is also a valid coordinate, so only a pending Python error marks a failure.
    // KeyboardInterrupt and others outside Exception pass through instead of becoming a refusal.
    if (d == -1.0 && PyErr_Occurred()) {
      if (!PyErr_ExceptionMatches(PyExc_Exception)) throw pyb::error_already_set();
      PyErr_Clear();
      throw refuse();
    }
    // NaN compares false with any limit, so the finite test is needed beside the range test.
    if (!std::isfinite(d) || std::fabs(d) > kMaxPixelCoordinate) throw refuse();
    xy[i] = d;
  }
  return {xy[0], xy[1]};
}

// `out` is written only when the result is `whole`. The other results tell the rect caster whether
// to decline the value (`not_a_number`) or raise ValueError (`unusable`).
CoordinateRead read_coordinate(pyb::handle value, bool reals, int& out) {
  PyObject* v = value.ptr();
  if (!v || PyUnicode_Check(v) || PyBytes_Check(v) || PyByteArray_Check(v)) return CoordinateRead::not_a_number;
  const auto fits = [&](long long x) {
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(x);
    return true;
  };
  // A float subclass that also defines `__index__` is still read as a real, so `reals` decides
  // whether it is accepted.
  if (PyIndex_Check(v) && !PyFloat_Check(v)) {
    pyb::object whole = pyb::reinterpret_steal<pyb::object>(PyNumber_Index(v));
    if (!whole) {
      PyErr_Clear();
      return CoordinateRead::not_a_number;
    }
    int overflow = 0;
    const long long x = PyLong_AsLongLongAndOverflow(whole.ptr(), &overflow);
    if (x == -1 && PyErr_Occurred()) {
      PyErr_Clear();
      return CoordinateRead::not_a_number;
    }
    // 2**40 fits in 64 bits but fails `fits`, while 2**70 sets `overflow`; both are unusable.
    return overflow == 0 && fits(x) ? CoordinateRead::whole : CoordinateRead::unusable;
  }
  const PyNumberMethods* number = Py_TYPE(v)->tp_as_number;
  if (!reals || !(PyFloat_Check(v) || (number && number->nb_float))) return CoordinateRead::not_a_number;
  const double d = PyFloat_AsDouble(v);
  if (d == -1.0 && PyErr_Occurred()) {
    if (!PyErr_ExceptionMatches(PyExc_Exception)) throw pyb::error_already_set();
    PyErr_Clear();
    return CoordinateRead::not_a_number;
  }
  if (!std::isfinite(d)) return CoordinateRead::unusable;
  // Truncating before the range test lets 2147483647.9 through as 2147483647. The test is made on
  // the double because casting one outside the integer's range is undefined in C++.
  const double t = std::trunc(d);
  if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) return CoordinateRead::unusable;
  return fits(static_cast<long long>(t)) ? CoordinateRead::whole : CoordinateRead::unusable;
}

// The order of the tests matters, because Python types overlap: the specific types come first,
// then the general number protocols, then any sequence, and last the `str()` text.
Dyn to_dyn(pyb::handle obj) {
  if (!obj || obj.is_none()) return Dyn();
  // bool is a subclass of int, so it must be tested first or True would become 1.
  if (PyBool_Check(obj.ptr())) return Dyn(obj.ptr() == Py_True);
  if (PyLong_Check(obj.ptr())) {
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(obj.ptr(), &overflow);
    if (overflow == 0) return Dyn(v);
    // Beyond 64 bits: the nearest double, or an infinity of the int's sign
    // beyond the doubles, so that comparisons keep the int's order.
    const double d = PyLong_AsDouble(obj.ptr());
    if (d == -1.0 && PyErr_Occurred()) {
      if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw pyb::error_already_set();
      PyErr_Clear();
      return Dyn(overflow > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity());
    }
    return Dyn(d);
  }
  if (PyFloat_Check(obj.ptr())) return Dyn(PyFloat_AS_DOUBLE(obj.ptr()));
  if (PyUnicode_Check(obj.ptr())) return Dyn(obj.cast<py::Text>());
  if (PyTuple_Check(obj.ptr())) return list_to_dyn(obj, true);
  if (PyList_Check(obj.ptr())) return list_to_dyn(obj, false);
  if (PyDict_Check(obj.ptr())) return Dyn(to_dyn_map(obj).entries());
  // Arrays must be caught before the `__index__` test below, because ndarray offers that slot too
  // and raises for an array that is not a single integer.
  if (pyb::isinstance<pyb::array>(obj)) {
    auto arr = pyb::reinterpret_borrow<pyb::array>(obj);
    NestingGuard guard(arr);  // an object array may hold itself
    // A zero-dimensional array holds one scalar and has no items to walk, so it converts as that
    // scalar. Other arrays go through nested lists, and each list then counts as a nesting level
    // besides the array's own.
    if (arr.ndim() == 0) return to_dyn(arr.attr("item")());
    return to_dyn(arr.attr("tolist")());
  }
  // NumPy scalars and other numbers: integers by __index__, reals by __float__.
  if (PyIndex_Check(obj.ptr())) {
    PyObject* whole = PyNumber_Index(obj.ptr());
    if (!whole) throw pyb::error_already_set();
    return to_dyn(pyb::reinterpret_steal<pyb::object>(whole));
  }
  if (PyObject_HasAttrString(obj.ptr(), "__float__")) {
    const double d = PyFloat_AsDouble(obj.ptr());
    if (d == -1.0 && PyErr_Occurred()) throw pyb::error_already_set();
    return Dyn(d);
  }
  if (pyb::isinstance<pyb::sequence>(obj)) return list_to_dyn(obj, false);
  return Dyn(pyb::str(obj).cast<py::Text>());
}

// The case numbers are the positions of the alternatives in the variant, so reordering that
// variant means renumbering these cases.
pyb::object from_dyn(const Dyn& value) {
  switch (value.v.index()) {
    case 0: return pyb::none();
    case 1: return pyb::bool_(value.as_bool());
    case 2: return pyb::int_(value.as_int());
    case 3: return pyb::float_(std::get<double>(value.v));
    case 4: return pyb::cast(value.as_str());
    case 5: {
      const auto& items = value.as_list();
      pyb::list out(items.size());
      for (size_t i = 0; i < items.size(); ++i) out[i] = from_dyn(items[i]);
      // `to_dyn` sets this flag for tuples, so (1, [2]) comes back as a tuple holding a list. An
      // array comes back as a list.
      if (value.is_tuple) return pyb::tuple(out);
      return out;
    }
    default: {
      pyb::dict out;
      for (const auto& [k, v] : value.as_dict()) out[pyb::str(k)] = from_dyn(v);
      return out;
    }
  }
}

// The guard sits here rather than in `to_dyn`, so a dict is counted once whether it is reached
// from there or directly from the caster.
DynMap to_dyn_map(pyb::handle dict) {
  NestingGuard guard(dict);
  DynMap out;
  for (auto [k, v] : pyb::reinterpret_borrow<pyb::dict>(dict)) {
    if (!PyUnicode_Check(k.ptr())) throw pyb::type_error("dictionary keys must be str");
    out.set(k.cast<std::string>(), to_dyn(v));
  }
  return out;
}

pyb::dict from_dyn_map(const DynMap& map) {
  pyb::dict out;
  for (const auto& [k, v] : map.entries()) out[pyb::str(k)] = from_dyn(v);
  return out;
}

cv::Mat to_mat(pyb::handle obj, pyb::object& keep) {
  if (!obj || obj.is_none()) return {};
  if (!pyb::isinstance<pyb::array>(obj))
    throw pyb::type_error("an image must be a NumPy array or None");
  auto arr = pyb::reinterpret_borrow<pyb::array>(obj);
  if (!is_uint8(arr)) throw pyb::type_error("an image array must be of dtype uint8");
  const auto nd = arr.ndim();
  // A two-dimensional array counts as one channel.
  const int channels = nd == 3 ? static_cast<int>(arr.shape(2)) : 1;
  if (nd != 2 && !(nd == 3 && channels >= 1 && channels <= 4))
    throw pyb::type_error("an image array must be HxW or HxWxC with 1 to 4 channels");
  // The Mat below is given no row step, so its rows must lie packed together. An array already
  // laid out that way is used as it is; a view such as img[:, ::2] is copied.
  auto contiguous = pyb::array_t<std::uint8_t, pyb::array::c_style | pyb::array::forcecast>::ensure(arr);
  if (!contiguous) throw pyb::error_already_set();
  // `contiguous` may be a fresh copy that only this function holds; without `keep` its memory
  // would be freed on return and the Mat left dangling.
  keep = contiguous;
  const int rows = static_cast<int>(contiguous.shape(0));
  const int cols = static_cast<int>(contiguous.shape(1));
  // When no copy was needed, this is the caller's own memory, so writing to the Mat would change
  // the caller's array.
  return cv::Mat(rows, cols, CV_8UC(channels), const_cast<std::uint8_t*>(contiguous.data()));
}

pyb::object from_mat(const cv::Mat& mat) {
  if (mat.empty()) return pyb::none();
  CV_Assert(mat.depth() == CV_8U);
  // One channel gives a two-dimensional array, so an HxWx1 image that came through `to_mat` goes
  // back as HxW.
  std::vector<pyb::ssize_t> shape{mat.rows, mat.cols};
  if (mat.channels() > 1) shape.push_back(mat.channels());
  pyb::array_t<std::uint8_t> out(shape);
  const size_t row_bytes = static_cast<size_t>(mat.cols) * mat.elemSize();
  auto* dst = out.mutable_data();
  // Rows are copied one by one because a Mat cut from a larger image has gaps between its rows.
  // With 100 columns of 3 channels, each copy takes 300 bytes and the target rows stay packed.
  for (int r = 0; r < mat.rows; ++r) std::memcpy(dst + r * row_bytes, mat.ptr(r), row_bytes);
  return out;
}

}  // namespace kx::bind

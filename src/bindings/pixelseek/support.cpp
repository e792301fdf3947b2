/*
 * Turns Python values into the plain C++ values that the searches work on, and carries Python
 * errors across as C++ exceptions. Two process-wide pointers, to the module and to numpy.asarray,
 * start as null, so remember_module has to run before module_attr, or before as_array meets
 * something that is not an array. The functions use Python objects, so callers must hold the
 * interpreter. What they produce for scanning and sampling, a pixel view and a generator state,
 * can then be used with it released.
 */
#include "bindings/pixelseek/support.hpp"

#include "bindings/common/casters.hpp"

#include <array>
#include <stdexcept>
#include <vector>

namespace kx::pixelseek::bind {

namespace {
// Borrowed for the life of the process: the module is never unloaded, and a
// static pybind11 object would be released after the interpreter is gone.
PyObject* g_module = nullptr;

// numpy.asarray, looked up once (borrowed for the life of the process).
PyObject* g_asarray = nullptr;
}  // namespace

// A second call changes nothing, as each pointer is set only while null. Each holds a reference
// that is never given back, which keeps it valid.
void remember_module(pyb::module_ m) {
  if (!g_module) g_module = m.inc_ref().ptr();
  if (!g_asarray) g_asarray = pyb::object(pyb::module_::import("numpy").attr("asarray")).release().ptr();
}

pyb::object module_attr(const char* name) {
  return pyb::reinterpret_borrow<pyb::object>(g_module).attr(name);
}

// Follows int(): "12" gives 12 and -3.9 gives -3, while None raises a type error.
long long host_int(pyb::handle v) {
  pyb::object as_int = pyb::reinterpret_steal<pyb::object>(PyNumber_Long(v.ptr()));
  if (!as_int) throw pyb::error_already_set();
  const long long out = PyLong_AsLongLong(as_int.ptr());
  // -1 is both a valid value and the error mark, so the pending error decides. An integer beyond
  // 64 bits ends here as an overflow error.
  if (out == -1 && PyErr_Occurred()) throw pyb::error_already_set();
  return out;
}

double host_float(pyb::handle v) {
  pyb::object as_float = pyb::reinterpret_steal<pyb::object>(PyNumber_Float(v.ptr()));
  if (!as_float) throw pyb::error_already_set();
  return PyFloat_AS_DOUBLE(as_float.ptr());
}

std::string host_str(pyb::handle v) { return pyb::str(v).cast<std::string>(); }

std::string host_repr(pyb::handle v) { return pyb::repr(v).cast<std::string>(); }

Region unpack_region(pyb::handle region) {
  constexpr std::size_t kValues = 4;
  std::vector<pyb::object> items;
  for (pyb::handle item : pyb::iter(region)) {
    items.push_back(pyb::reinterpret_borrow<pyb::object>(item));
    // Stopping at the fifth item lets even an endless iterator end. The count is settled before
    // any value is converted.
    if (items.size() > kValues) throw pyb::value_error("too many values to unpack (expected 4)");
  }
  if (items.size() < kValues) {
    throw pyb::value_error("not enough values to unpack (expected 4, got " + std::to_string(items.size()) + ")");
  }
  return Region{host_int(items[0]), host_int(items[1]), host_int(items[2]), host_int(items[3])};
}

// Reads by index, so further items are ignored and a bare iterator is refused.
Point unpack_origin(pyb::handle origin) {
  pyb::object o = pyb::reinterpret_borrow<pyb::object>(origin);
  return Point{host_int(o[pyb::int_(0)]), host_int(o[pyb::int_(1)])};
}

pyb::tuple point_tuple(long long x, long long y) { return pyb::make_tuple(x, y); }

pyb::tuple point_tuple(Point p, Point origin) { return point_tuple(origin.x + p.x, origin.y + p.y); }

std::string error_text_or_rethrow(pyb::error_already_set& e) {
  // The bare `throw` passes on the exception being handled, so this may only be called from inside
  // a catch block.
  if (!e.matches(PyExc_Exception)) throw;
  return host_str(e.value());
}

bool is_ndarray(pyb::handle v) { return pyb::isinstance<pyb::array>(v); }

pyb::array as_array(pyb::handle v) {
  if (is_ndarray(v)) return pyb::reinterpret_borrow<pyb::array>(v);
  return pyb::reinterpret_borrow<pyb::object>(g_asarray)(v);
}

// The view borrows the array's memory, so the array must outlive it. Steps are copied from the
// strides, so a crop needs no copy: 100 columns cut from a packed image 1920 wide with 3 channels
// keep a row step of 5760.
ImageView colour_view(const pyb::array& a) {
  if (a.ndim() != 3 || a.shape(2) < 3) {
    throw pyb::value_error("image must be an array of shape (height, width, channels) with at least 3 channels");
  }
  if (!kx::bind::is_uint8(a)) {
    throw pyb::value_error("image must hold unsigned 8-bit values (dtype uint8)");
  }
  ImageView v;
  v.data = static_cast<const std::uint8_t*>(a.data());
  v.rows = a.shape(0);
  v.cols = a.shape(1);
  v.row_step = a.strides(0);
  v.col_step = a.strides(1);
  v.channel_step = a.strides(2);
  return v;
}

pyb::array_t<std::uint8_t> new_bgr_array(long long rows, long long cols) {
  return pyb::array_t<std::uint8_t>(std::vector<pyb::ssize_t>{rows, cols, 3});
}

HostRandom host_random(pyb::handle seed) {
  pyb::object gen = pyb::module_::import("random").attr("Random")(seed);
  pyb::tuple state = gen.attr("getstate")();
  // Item 1 of the state holds the generator's words followed by its position in them; both are
  // needed to continue at the same point.
  pyb::tuple words = state[1];
  std::array<std::uint32_t, HostRandom::kStateWords> mt{};
  for (std::size_t i = 0; i < mt.size(); ++i) mt[i] = words[i].cast<std::uint32_t>();
  return HostRandom(mt, words[HostRandom::kStateWords].cast<std::size_t>());
}

// If acquire throws, the object was never built and its destructor does not run, so a lock that
// was not taken is not released.
HostLockGuard::HostLockGuard(pyb::object lock) : lock_(std::move(lock)) { lock_.attr("acquire")(); }

HostLockGuard::~HostLockGuard() {
  try {
    lock_.attr("release")();
  } catch (pyb::error_already_set& e) {
    // An exception leaving a destructor would end the process, so the error is only reported.
    e.discard_as_unraisable("releasing a captor lock");
  }
}

}  // namespace kx::pixelseek::bind

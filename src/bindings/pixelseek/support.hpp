// Helpers shared by the pixelseek binding: the module's own objects, the
// host's conversions, image arrays as views, and the host's locks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pybind11/numpy.h>

#include "bindings/common/pybind.hpp"
#include "bindings/common/python_values.hpp"

#include "pixelseek/backend.hpp"
#include "pixelseek/colour_scan.hpp"
#include "pixelseek/host_random.hpp"
#include "pixelseek/image_view.hpp"

namespace kx::pixelseek::bind {

// The module namespace that the set-up code filled (records, the captor
// class, the library handles); read at call time so that what the module
// holds now is what is used.
void remember_module(pyb::module_ m);
pyb::object module_attr(const char* name);

// The host's conversions: int(v), float(v), str(v), repr(v), bool(v).
long long host_int(pyb::handle v);
double host_float(pyb::handle v);
std::string host_str(pyb::handle v);
std::string host_repr(pyb::handle v);
using kx::bind::truthy;

// `x, y, w, h = region` with each value through int(): a type error for a
// region that cannot be iterated, a value error for the wrong count.
Region unpack_region(pyb::handle region);
// int() of the first two items of an origin pair.
Point unpack_origin(pyb::handle origin);

pyb::tuple point_tuple(long long x, long long y);
pyb::tuple point_tuple(Point p, Point origin);

// The error text a back end raised, as str(exception) gives it; rethrows
// what is not an ordinary exception (KeyboardInterrupt, SystemExit).
std::string error_text_or_rethrow(pyb::error_already_set& e);

// NumPy arrays.
bool is_ndarray(pyb::handle v);
pyb::array as_array(pyb::handle v);  // np.asarray(v)
// A view of an 8-bit array with three dimensions and at least three
// channels; any other array is a value error naming the constraint.
ImageView colour_view(const pyb::array& a);
// A new, owned rows x cols x 3 array of 8-bit values.
pyb::array_t<std::uint8_t> new_bgr_array(long long rows, long long cols);

// A generator that continues exactly where random.Random(seed) starts.
HostRandom host_random(pyb::handle seed);

// Holds a host lock (threading.Lock or RLock) for a scope.  Waiting for the
// lock lets other threads run: no C++ mutex is involved.
class HostLockGuard {
 public:
  explicit HostLockGuard(pyb::object lock);
  ~HostLockGuard();
  HostLockGuard(const HostLockGuard&) = delete;
  HostLockGuard& operator=(const HostLockGuard&) = delete;

 private:
  pyb::object lock_;
};

}  // namespace kx::pixelseek::bind

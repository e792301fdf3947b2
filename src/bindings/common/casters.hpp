// Conversions at the binding boundary for the shared plain values:
// rectangles and points as tuples, images as NumPy arrays, and `Dyn`/`DynMap`
// for values that cross untyped.  Each Python object is converted once per
// call; nothing below keeps a Python object after the call returns.
#pragma once

#include <string>
#include <type_traits>

#include <opencv2/core.hpp>
#include <pybind11/numpy.h>

#include "bindings/common/pybind.hpp"
#include "common/dyn.hpp"
#include "common/geom.hpp"

namespace kx::bind {

// Python object -> Dyn: None, bool, int, float (anything with __float__),
// str, list/tuple/ndarray (recursively), dict.  Other objects become their
// str() text, so a rule that needs a number sees a failed conversion.
Dyn to_dyn(pyb::handle obj);
pyb::object from_dyn(const Dyn& value);
DynMap to_dyn_map(pyb::handle dict);
pyb::dict from_dyn_map(const DynMap& map);

// Whether an array holds unsigned 8-bit values.  Dtypes compare by value: an
// array that went through pickle has an equal dtype that is another object.
bool is_uint8(const pyb::array& arr);

// A screen position or size given by a caller, such as `origin`: a sequence
// (not text) of two entries (with `first_two_of_more`, at least two, of
// which the first two count) that are real numbers, finite and within
// kMaxPixelCoordinate of zero.  Anything else is a ValueError naming `what`.
FPoint checked_point(pyb::handle value, const char* what, bool first_two_of_more = false);

// One pixel coordinate of a rect given by a caller, as a whole number.
// Rects are whole pixels in the C++ cores.  An integer (int, bool, a NumPy
// integer: anything with __index__) is taken as it is.  With `reals`, a real
// number (float, a NumPy float: anything with __float__) is truncated toward
// zero, as Python's int() and the analyser's own int(origin[0]) do, so
// (1.5, 0.0, 10.9, 10) names the pixels of (1, 0, 10, 10).  Rules whose
// result depends on the fraction (an area, an overlap) take real rects of
// their own.  The whole number must fit in 32 bits.
enum class CoordinateRead { whole, not_a_number, unusable };
CoordinateRead read_coordinate(pyb::handle value, bool reals, int& out);

// A parameter that takes a list of items (controls, messages): whatever
// the caller gives, walked where it is used, but never text.  A str (or
// bytes) there would be walked one character at a time, each character
// taken for an item, so it is refused at the boundary: the caster raises a
// TypeError, which a checked call reports naming the parameter.
struct [[gnu::visibility("hidden")]] ItemSequence {
  pyb::object items;
};
// Raises that TypeError when `value` is text.
void refuse_text_as_items(pyb::handle value);

// NumPy array -> cv::Mat header over the array's memory (the array must
// outlive the Mat; `keep` receives the contiguous array to hold).  None gives
// an empty Mat.  Only 8-bit arrays of 2 dimensions, or 3 with 1 to 4
// channels, are images; anything else raises TypeError.
cv::Mat to_mat(pyb::handle obj, pyb::object& keep);
// cv::Mat -> new NumPy array owning a copy (an empty Mat gives None).
pyb::object from_mat(const cv::Mat& mat);

}  // namespace kx::bind

namespace pybind11::detail {

template <class T>
struct quad_caster {
  using Quad = kx::Quad<T>;
  PYBIND11_TYPE_CASTER(Quad, const_name("tuple[") + make_caster<T>::name + const_name(", ...]"));
  // A whole-pixel rect takes real numbers too when converting (see
  // read_coordinate); a value that is no usable coordinate is a ValueError.
  bool load(handle src, bool convert) {
    if (!src || !isinstance<sequence>(src) || isinstance<str>(src)) return false;
    auto seq = reinterpret_borrow<sequence>(src);
    if (seq.size() != 4) return false;
    T v[4];
    for (size_t i = 0; i < 4; ++i)
      if (!load_value(seq[i], convert, v[i], src)) return false;
    value = Quad{v[0], v[1], v[2], v[3]};
    return true;
  }
  static bool load_value(handle item, bool convert, T& out, handle rect) {
    if constexpr (std::is_same_v<T, int>) {
      switch (kx::bind::read_coordinate(item, convert, out)) {
        case kx::bind::CoordinateRead::whole: return true;
        case kx::bind::CoordinateRead::not_a_number: return false;
        case kx::bind::CoordinateRead::unusable: break;
      }
      throw value_error("a rect must hold finite numbers within 32 bits, not " + repr(rect).cast<std::string>());
    } else {
      make_caster<T> c;
      if (!c.load(item, convert)) return false;
      out = cast_op<T>(std::move(c));
      return true;
    }
  }
  static handle cast(const Quad& q, return_value_policy, handle) {
    return make_tuple(q.x1, q.y1, q.x2, q.y2).release();
  }
};
template <> struct type_caster<kx::IRect> : quad_caster<int> {};
template <> struct type_caster<kx::FRect> : quad_caster<double> {};

template <class T>
struct pair_caster {
  using Pair = kx::Pair<T>;
  PYBIND11_TYPE_CASTER(Pair, const_name("tuple[") + make_caster<T>::name + const_name(", ") +
                                 make_caster<T>::name + const_name("]"));
  bool load(handle src, bool convert) {
    if (!src || !isinstance<sequence>(src) || isinstance<str>(src)) return false;
    auto seq = reinterpret_borrow<sequence>(src);
    if (seq.size() != 2) return false;
    make_caster<T> a, b;
    if (!a.load(seq[0], convert) || !b.load(seq[1], convert)) return false;
    value = Pair{cast_op<T>(a), cast_op<T>(b)};
    return true;
  }
  static handle cast(const Pair& p, return_value_policy, handle) {
    return make_tuple(p.x, p.y).release();
  }
};
template <> struct type_caster<kx::IPoint> : pair_caster<int> {};
template <> struct type_caster<kx::FPoint> : pair_caster<double> {};

template <>
struct type_caster<kx::bind::ItemSequence> {
  PYBIND11_TYPE_CASTER(kx::bind::ItemSequence, const_name("list"));
  bool load(handle src, bool) {
    if (!src) return false;
    kx::bind::refuse_text_as_items(src);
    value.items = reinterpret_borrow<object>(src);
    return true;
  }
  static handle cast(const kx::bind::ItemSequence& s, return_value_policy, handle) {
    return s.items.inc_ref();
  }
};

template <>
struct type_caster<kx::Dyn> {
  PYBIND11_TYPE_CASTER(kx::Dyn, const_name("Any"));
  bool load(handle src, bool) {
    value = kx::bind::to_dyn(src);
    return true;
  }
  static handle cast(const kx::Dyn& d, return_value_policy, handle) {
    return kx::bind::from_dyn(d).release();
  }
};

template <>
struct type_caster<kx::DynMap> {
  PYBIND11_TYPE_CASTER(kx::DynMap, const_name("dict[str, Any]"));
  bool load(handle src, bool) {
    if (!src || !isinstance<dict>(src)) return false;
    value = kx::bind::to_dyn_map(src);
    return true;
  }
  static handle cast(const kx::DynMap& m, return_value_policy, handle) {
    return kx::bind::from_dyn_map(m).release();
  }
};

// Image arrays: the Mat is a view of the NumPy array held by the caster for
// the duration of the call.
template <>
struct type_caster<cv::Mat> {
  PYBIND11_TYPE_CASTER(cv::Mat, const_name("numpy.ndarray | None"));
  object keep;
  bool load(handle src, bool) {
    value = kx::bind::to_mat(src, keep);
    return true;
  }
  static handle cast(const cv::Mat& m, return_value_policy, handle) {
    return kx::bind::from_mat(m).release();
  }
};

}  // namespace pybind11::detail

// The three capture back ends of a captor: creation of the DXCam camera and
// the mss grabber, one grab each, and the frames turned into blue-green-red
// arrays.
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "bindings/common/gil.hpp"
#include "bindings/pixelseek/natives.hpp"
#include "pixelseek/messages.hpp"
#include "pixelseek/pixels.hpp"

namespace kx::pixelseek::bind {

namespace {
// (left, top, right, bottom), as DXCam and Pillow take a rectangle.
pyb::tuple corners(const Region& r) { return pyb::make_tuple(r.x, r.y, r.x + r.w, r.y + r.h); }

void set_flag(pyb::handle self, const char* flag) { self.attr(flag) = true; }

// Lazily creates a back-end object stored in `slot`; a failed creation sets
// `flag` and is never tried again by this captor.
template <class Create>
pyb::object ensure_backend(pyb::handle self, const char* slot, const char* flag, Create&& create) {
  pyb::object current = self.attr(slot);
  if (!current.is_none() || truthy(self.attr(flag))) return current;
  try {
    self.attr(slot) = create();
  } catch (pyb::error_already_set& e) {
    error_text_or_rethrow(e);
    self.attr(slot) = pyb::none();
    set_flag(self, flag);
  } catch (const std::exception&) {
    self.attr(slot) = pyb::none();
    set_flag(self, flag);
  }
  return self.attr(slot);
}

using PixelCopy = void (*)(const ImageView&, std::uint8_t*);

// A new, owned blue-green-red array made from the pixels `v` by `copy`.
pyb::array converted(const ImageView& v, PixelCopy copy) {
  pyb::array_t<std::uint8_t> out = new_bgr_array(v.rows, v.cols);
  std::uint8_t* dst = out.mutable_data();
  kx::bind::GilRelease unlocked;
  copy(v, dst);
  return out;
}

pyb::array converted(const pyb::array& a, PixelCopy copy) { return converted(colour_view(a), copy); }

constexpr long long kMssBytesPerPixel = 4;  // blue, green, red, unused

// The value of an int that fits a long long; no value for anything else.
std::optional<long long> plain_int(pyb::handle v) {
  if (!PyLong_Check(v.ptr())) return std::nullopt;
  int overflow = 0;
  const long long n = PyLong_AsLongLongAndOverflow(v.ptr(), &overflow);
  if (overflow != 0 || (n == -1 && PyErr_Occurred())) {
    PyErr_Clear();
    return std::nullopt;
  }
  return n;
}

// Are `bytes` exactly width x height packed four-byte pixels?  (Divisions,
// so that no product can overflow.)
bool holds_pixels(pyb::ssize_t bytes, long long width, long long height) {
  if (width <= 0 || height <= 0 || bytes % kMssBytesPerPixel != 0) return false;
  const long long pixels = bytes / kMssBytesPerPixel;
  return pixels % height == 0 && pixels / height == width;
}

// An mss screenshot keeps its pixels in `raw`, packed blue-green-red-x rows
// of `size` (width, height) pixels.  Read through the buffer protocol they
// need no NumPy array of their own; a frame of any other shape (another
// grabber class, a size that does not match the bytes) has no value here and
// goes through NumPy's array interface instead.
std::optional<pyb::array> converted_mss_frame(const pyb::object& shot) {
  pyb::object raw = pyb::getattr(shot, "raw", pyb::none());
  pyb::object size = pyb::getattr(shot, "size", pyb::none());
  if (!PyByteArray_Check(raw.ptr()) || !pyb::isinstance<pyb::tuple>(size) || pyb::len(size) != 2) {
    return std::nullopt;
  }
  const std::optional<long long> width = plain_int(size[pyb::int_(0)]);
  const std::optional<long long> height = plain_int(size[pyb::int_(1)]);
  // The bytes stay put while viewed: a bytearray with a view cannot resize.
  const pyb::buffer_info pixels = pyb::reinterpret_borrow<pyb::buffer>(raw).request();
  if (!width || !height || !holds_pixels(pixels.size, *width, *height)) return std::nullopt;
  ImageView v;
  v.data = static_cast<const std::uint8_t*>(pixels.ptr);
  v.rows = *height;
  v.cols = *width;
  v.col_step = kMssBytesPerPixel;
  v.row_step = *width * kMssBytesPerPixel;
  return converted(v, &copy_first_three);
}

pyb::object grey_to_bgr(const pyb::array& grey) {
  pyb::object cv2 = module_attr("cv2");
  if (cv2.is_none()) throw std::runtime_error(std::string(msg::kNeedOpenCv));
  return cv2.attr("cvtColor")(grey, cv2.attr("COLOR_GRAY2BGR"));
}

bool has_four_channels(const pyb::array& a) { return a.ndim() == 3 && a.shape(2) == 4; }

bool interpreter_exiting() {
#if PY_VERSION_HEX >= 0x030D0000
  return Py_IsFinalizing() != 0;
#else
  return _Py_IsFinalizing() != 0;
#endif
}

pyb::object mss_constructor() {
  pyb::module_ mss = pyb::module_::import("mss");
  // Newer mss names its class MSS and warns about the older factory.
  return pyb::hasattr(mss, "MSS") ? mss.attr("MSS") : mss.attr("mss");
}
}  // namespace

bool probe(const std::string& name) {
  const char* module = name == "dxcam" ? "dxcam" : name == "mss" ? "mss" : name == "pil" ? "PIL.ImageGrab" : nullptr;
  if (!module) return false;
  try {
    pyb::module_::import(module);
    return true;
  } catch (pyb::error_already_set& e) {
    error_text_or_rethrow(e);
    return false;
  }
}

pyb::object ensure_dxcam(pyb::handle self) {
  return ensure_backend(self, "_dxcam", "_dxcam_failed", [] {
    using namespace pybind11::literals;
    pyb::object cam = pyb::module_::import("dxcam").attr("create")("output_color"_a = "BGR");
    if (cam.is_none()) throw std::runtime_error(std::string(msg::kDxcamCreateNone));
    return cam;
  });
}

pyb::object ensure_mss(pyb::handle self) {
  return ensure_backend(self, "_mss", "_mss_failed", [] { return mss_constructor()(); });
}

pyb::object capture_dxcam(pyb::handle self, const Region& r) {
  using namespace pybind11::literals;
  pyb::object cam = ensure_dxcam(self);
  if (cam.is_none()) throw std::runtime_error(std::string(msg::kDxcamUnavailable));
  pyb::object frame = cam.attr("grab")("region"_a = corners(r));
  if (frame.is_none()) frame = cam.attr("grab")("region"_a = corners(r));
  if (frame.is_none()) throw std::runtime_error(std::string(msg::kDxcamGrabNone));
  pyb::array a = as_array(frame);
  if (a.ndim() == 2) return grey_to_bgr(a);
  if (has_four_channels(a)) return converted(a, &copy_first_three);
  return a;
}

pyb::object capture_mss(pyb::handle self, const Region& r) {
  pyb::object grabber = ensure_mss(self);
  if (grabber.is_none()) throw std::runtime_error(std::string(msg::kMssUnavailable));
  pyb::dict monitor;
  monitor["left"] = r.x;
  monitor["top"] = r.y;
  monitor["width"] = r.w;
  monitor["height"] = r.h;
  pyb::object shot = grabber.attr("grab")(monitor);
  if (std::optional<pyb::array> bgr = converted_mss_frame(shot)) return *bgr;
  pyb::array a = as_array(shot);
  if (has_four_channels(a)) return converted(a, &copy_first_three);
  return a;
}

pyb::object capture_pil(const Region& r) {
  using namespace pybind11::literals;
  pyb::object image_grab = pyb::module_::import("PIL.ImageGrab");
  pyb::object image;
  try {
    image = image_grab.attr("grab")("bbox"_a = corners(r), "all_screens"_a = true);
  } catch (pyb::error_already_set& e) {
    if (!e.matches(PyExc_TypeError)) throw;
    image = image_grab.attr("grab")("bbox"_a = corners(r));
  }
  pyb::array a = as_array(image);
  if (a.ndim() == 2) return grey_to_bgr(a);
  return converted(a, &copy_reversed_three);
}

void release_backends(pyb::handle self) {
  // The mss grabber holds a display connection of its own; DXCam hands the
  // same camera to every caller, so it is only dropped, never released.  At
  // interpreter exit the process's connections close with it.
  if (interpreter_exiting() || !pyb::hasattr(self, "_mss")) return;
  pyb::object grabber = self.attr("_mss");
  if (!grabber.is_none() && pyb::hasattr(grabber, "close")) grabber.attr("close")();
  self.attr("_mss") = pyb::none();
}

void bind_backends(pyb::module_& m) {
  m.def("probe", &probe);
  m.def("ensure_dxcam", &ensure_dxcam);
  m.def("ensure_mss", &ensure_mss);
  m.def("capture_dxcam", [](pyb::handle self, pyb::handle x, pyb::handle y, pyb::handle w, pyb::handle h) {
    return capture_dxcam(self, Region{host_int(x), host_int(y), host_int(w), host_int(h)});
  });
  m.def("capture_mss", [](pyb::handle self, pyb::handle x, pyb::handle y, pyb::handle w, pyb::handle h) {
    return capture_mss(self, Region{host_int(x), host_int(y), host_int(w), host_int(h)});
  });
  m.def("capture_pil", [](pyb::handle x, pyb::handle y, pyb::handle w, pyb::handle h) {
    return capture_pil(Region{host_int(x), host_int(y), host_int(w), host_int(h)});
  });
  m.def("release_backends", [](pyb::handle self) {
    try {
      release_backends(self);
    } catch (pyb::error_already_set& e) {
      e.discard_as_unraisable("closing a captor's mss grabber");
    }
  });
}

}  // namespace kx::pixelseek::bind

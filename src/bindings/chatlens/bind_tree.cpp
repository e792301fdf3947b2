// The pseudo control tree: the public entry points, the screenshot intake
// and the renderer.  The image object and the meta record are the Python
// side of the entry point; the work is the C++ core's.
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include <pybind11/numpy.h>

#include "bindings/common/gil.hpp"
#include "bindings/chatlens/bind_setup.hpp"
#include "bindings/chatlens/image_bands.hpp"
#include "bindings/chatlens/record_lists.hpp"
#include "chatlens/intake/ocr_parse.hpp"
#include "chatlens/tree/image_intake.hpp"
#include "chatlens/tree/pseudo_tree.hpp"
#include "chatlens/tree/render.hpp"

namespace kx::bind::chatlens {
namespace {
namespace kc = kx::chatlens;
using py::Text;

constexpr const char* kNumpyHint = "未安装 numpy，请先执行: pip install numpy";

// The module's array library handle; None stands for NumPy being unavailable.
pyb::object numpy_module() { return pyb::module_::import("kestrix.chatlens").attr("np"); }

// `a, b, ... = value` for a sequence of `n` values, with Python's messages.
pyb::tuple unpack(pyb::handle value, std::size_t n) {
  pyb::tuple t;
  try {
    t = pyb::tuple(pyb::reinterpret_borrow<pyb::object>(value));
  } catch (pyb::error_already_set& e) {
    if (!e.matches(PyExc_TypeError)) throw;
    throw pyb::type_error(std::string("cannot unpack non-iterable ") +
                          pyb::str(pyb::type::handle_of(value).attr("__name__")).cast<std::string>() + " object");
  }
  if (t.size() > n) throw pyb::value_error("too many values to unpack (expected " + std::to_string(n) + ")");
  if (t.size() < n)
    throw pyb::value_error("not enough values to unpack (expected " + std::to_string(n) + ", got " +
                           std::to_string(t.size()) + ")");
  return t;
}

// Pillow images in a mode other than RGB, RGBA and L (palette, grey with
// alpha, CMYK, 16-bit and float grey, one-bit) are converted to RGB first.
constexpr std::array<std::string_view, 3> kKeptModes = {"RGB", "RGBA", "L"};

pyb::object comparable_image(pyb::handle image_obj) {
  pyb::object obj = pyb::reinterpret_borrow<pyb::object>(image_obj);
  if (!pyb::hasattr(obj, "mode") || !pyb::hasattr(obj, "convert") || pyb::isinstance<pyb::array>(obj)) return obj;
  pyb::object mode = obj.attr("mode");
  if (!pyb::isinstance<pyb::str>(mode)) return obj;
  const std::string m = mode.cast<std::string>();
  for (std::string_view kept : kKeptModes)
    if (m == kept) return obj;
  return obj.attr("convert")("RGB");
}

// _pil_to_bgr: a new H x W x 3 uint8 array in BGR order, from a Pillow
// image or an 8-bit array of 1, 3 or 4 channels; anything else is refused.
cv::Mat bgr_from_image_object(pyb::handle image_obj, pyb::handle np) {
  if (np.is_none()) throw std::runtime_error(kNumpyHint);
  pyb::object image = comparable_image(image_obj);
  if (auto bgr = bgr_from_pillow_in_bands(image, np, kKeptModes)) return std::move(*bgr);
  pyb::object arr = np.attr("asarray")(image);
  if (!pyb::isinstance<pyb::array>(arr)) throw pyb::type_error("the image does not convert to an array");
  auto a = pyb::reinterpret_borrow<pyb::array>(arr);
  if (!is_uint8(a))
    throw pyb::value_error("an image array must be of 8-bit values (uint8), not " +
                           pyb::str(a.dtype()).cast<std::string>());
  if (a.ndim() != 2 && a.ndim() != 3)
    throw pyb::value_error("an image array must be H x W or H x W x channels, not " + std::to_string(a.ndim()) +
                           "-dimensional");
  pyb::object keep;
  return kc::to_bgr_image(to_mat(a, keep));
}

pyb::object pil_to_bgr(pyb::handle image_obj) { return from_mat(bgr_from_image_object(image_obj, numpy_module())); }

// The image's (width, height): its own size pair, else the first two
// entries of its array's shape (height first).
std::pair<double, double> read_image_size(pyb::handle image_obj, pyb::handle np) {
  try {
    pyb::tuple wh = unpack(pyb::reinterpret_borrow<pyb::object>(image_obj).attr("size"), 2);
    return {wh[0].cast<double>(), wh[1].cast<double>()};
  } catch (pyb::error_already_set& e) {
    if (!e.matches(PyExc_Exception)) throw;
  } catch (const std::exception&) {  // a size pair that holds no numbers
  }
  if (np.is_none()) throw std::runtime_error("无法读取图像尺寸");
  pyb::tuple shape = np.attr("asarray")(image_obj).attr("shape");
  pyb::tuple hw = unpack(shape[pyb::slice(0, 2, 1)], 2);
  return {hw[1].cast<double>(), hw[0].cast<double>()};
}

// ... bounded, so that sums with an origin stay within an int.
std::pair<double, double> image_size_of(pyb::handle image_obj, pyb::handle np) {
  const auto [w, h] = read_image_size(image_obj, np);
  if (!(std::fabs(w) <= kMaxPixelCoordinate && std::fabs(h) <= kMaxPixelCoordinate))
    throw pyb::value_error("image_obj has an unusable size (" + pyb::repr(pyb::float_(w)).cast<std::string>() + ", " +
                           pyb::repr(pyb::float_(h)).cast<std::string>() + ")");
  return {w, h};
}

// The pixels for the analysers, or none when the conversion fails.
cv::Mat optional_bgr(pyb::handle image_obj, pyb::handle np) {
  if (np.is_none()) return {};
  try {
    return bgr_from_image_object(image_obj, np);
  } catch (pyb::error_already_set& e) {
    if (!e.matches(PyExc_Exception)) throw;
  } catch (const std::exception&) {
  }
  return {};
}

pyb::dict meta_dict(const kc::PseudoTreeMeta& meta) {
  pyb::dict d;
  d["mode"] = pyb::cast(meta.mode);
  d["item_count"] = meta.item_count;
  d["box_count"] = meta.box_count;
  d["list_rect"] = pyb::cast(meta.list_rect);
  pyb::list items;
  for (const kc::PseudoItem& it : meta.items) items.append(pyb::cast(it));
  d["items"] = items;
  pyb::dict detector;
  detector["enabled"] = false;
  detector["backend"] = "";
  detector["count"] = 0;
  d["bubble_detector"] = detector;
  pyb::dict perf;
  for (const auto& [key, ms] : meta.perf) perf[pyb::str(key)] = ms;
  d["perf"] = perf;
  return d;
}

Text mode_text(pyb::handle mode) {
  if (mode.is_none()) return Text();
  if (!pyb::isinstance<pyb::str>(mode)) {
    if (!pyb::bool_(pyb::reinterpret_borrow<pyb::object>(mode))) return Text();
    throw pyb::type_error("mode must be a str such as 'auto', 'session' or 'message'");
  }
  return mode.cast<Text>();
}

pyb::tuple build_pseudo_tree(pyb::handle image_obj, pyb::handle ocr_result, pyb::handle mode, pyb::handle origin,
                             pyb::handle ocr_engine) {
  const kc::Boxes boxes = kc::parse_rapidocr_result(to_dyn(ocr_result));
  const double started = kc::monotonic_seconds();
  pyb::object np = numpy_module();
  kc::PreparedImage image;
  std::tie(image.w, image.h) = image_size_of(image_obj, np);
  image.bgr = optional_bgr(image_obj, np);
  const Text m = mode_text(mode);
  const FPoint o = checked_point(origin, "origin", /*first_two_of_more=*/true);
  const kc::OcrEnginePtr engine = load_engine(ocr_engine);
  kc::PseudoTree tree;
  {
    // The analysis is C++ throughout; the engine and the crop engine's
    // provider take the lock back when they call into Python.
    kx::bind::GilRelease unlocked;
    tree = kc::build_pseudo_tree(boxes, image, m, o, engine, started);
  }
  return pyb::make_tuple(pyb::cast(tree.text), meta_dict(tree.meta));
}

pyb::tuple build_pseudo_tree_from_ocr_engine(pyb::handle image_obj, pyb::handle ocr_engine, pyb::handle mode,
                                             pyb::handle origin) {
  pyb::object np = numpy_module();
  if (np.is_none()) throw std::runtime_error(kNumpyHint);
  pyb::object arr = np.attr("asarray")(image_obj);
  pyb::tuple result = unpack(pyb::reinterpret_borrow<pyb::object>(ocr_engine)(arr), 2);
  pyb::tuple tree = build_pseudo_tree(image_obj, result[0], mode, origin, ocr_engine);
  pyb::dict meta = tree[1];
  meta["ocr_elapse"] = result[1];
  return pyb::make_tuple(tree[0], meta, result[0]);
}

// (L, T, R, B) of any four values convertible to integers (as int() does),
// each within the range of a C int.
IRect four_ints(pyb::handle rect, const char* what) {
  pyb::tuple t = unpack(rect, 4);
  const auto refuse = [&]() {
    return pyb::value_error(std::string(what) + " must hold four integers within 32 bits, not " +
                            pyb::repr(rect).cast<std::string>());
  };
  int v[4];
  for (std::size_t i = 0; i < 4; ++i) {
    pyb::object n;
    try {
      n = pyb::int_(t[i]);
    } catch (pyb::error_already_set& e) {
      if (!e.matches(PyExc_OverflowError)) throw;  // int() of an infinity
      throw refuse();
    }
    int overflow = 0;
    const long long x = PyLong_AsLongLongAndOverflow(n.ptr(), &overflow);
    if (overflow != 0 || x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) throw refuse();
    v[i] = static_cast<int>(x);
  }
  return {v[0], v[1], v[2], v[3]};
}

Text format_pseudo_tree(pyb::handle items, const Text& mode, pyb::handle list_rect, const Text& indent,
                        pyb::handle /*bubble_meta: accepted, not read*/) {
  const IRect rect = four_ints(list_rect, "list_rect");
  return kc::format_pseudo_tree(load_items(items).items, mode, rect, indent);
}

}  // namespace

void bind_tree(ImplTable& t) {
  t.def("_pil_to_bgr", &pil_to_bgr);
  t.def("_should_hide_sender_row", &kc::should_hide_sender_row);
  t.def("format_pseudo_tree", &format_pseudo_tree);
  t.def("build_pseudo_tree", &build_pseudo_tree);
  t.def("build_pseudo_tree_from_ocr_engine", &build_pseudo_tree_from_ocr_engine);
}

}  // namespace kx::bind::chatlens

// Template search: _load_bgr, find_pic, find_pic_on_screen.
#include <algorithm>
#include <stdexcept>

#include <opencv2/core.hpp>

#include "bindings/common/gil.hpp"
#include "bindings/pixelseek/natives.hpp"
#include "pixelseek/messages.hpp"
#include "pixelseek/template_search.hpp"

namespace kx::pixelseek::bind {

namespace {
pyb::object require_cv2(std::string_view message) {
  pyb::object cv2 = module_attr("cv2");
  if (cv2.is_none()) throw std::runtime_error(std::string(message));
  return cv2;
}

// The whole content of the template file at `path`.  Only a regular file is
// read: a path that holds a NUL or cannot be encoded for the file system, or
// names a directory, a FIFO or a device, is a ValueError naming the path; a
// missing or unreadable file raises the platform's file error.
pyb::bytes template_file_bytes(const pyb::str& path) {
  pyb::module_ os = pyb::module_::import("os");
  pyb::module_ stat = pyb::module_::import("stat");
  const std::string shown = host_repr(path);
  if (PyUnicode_FindChar(path.ptr(), 0, 0, PyUnicode_GET_LENGTH(path.ptr()), 1) != -1)
    throw pyb::value_error("template path must not contain a NUL character: " + shown);
  pyb::bytes encoded;
  try {
    encoded = os.attr("fsencode")(path);
  } catch (pyb::error_already_set& e) {
    if (!e.matches(PyExc_UnicodeError)) throw;
    throw pyb::value_error("template path cannot be encoded as a file name: " + shown);
  }
  // Opened without blocking, so that a FIFO cannot stall the call before
  // the check below refuses it.
  const int flags = os.attr("O_RDONLY").cast<int>() | os.attr("O_NONBLOCK").cast<int>();
  pyb::object fd = os.attr("open")(encoded, flags);
  bool regular = false;
  try {
    regular = stat.attr("S_ISREG")(os.attr("fstat")(fd).attr("st_mode")).cast<bool>();
  } catch (...) {
    os.attr("close")(fd);
    throw;
  }
  if (!regular) {
    os.attr("close")(fd);
    throw pyb::value_error("template path must name a regular file: " + shown);
  }
  pyb::object file = os.attr("fdopen")(fd, "rb");  // closes fd when it closes
  pyb::bytes data;
  try {
    data = file.attr("read")();
  } catch (...) {
    file.attr("close")();
    throw;
  }
  file.attr("close")();
  return data;
}

// Reads a template file: its bytes, decoded in memory as a colour image.
pyb::object read_template(pyb::handle src) {
  pyb::object cv2 = require_cv2(msg::kOpenCvMissing);
  pyb::str path(src);
  pyb::bytes data = template_file_bytes(path);
  pyb::object img = pyb::none();
  if (pyb::len(data) > 0) {
    pyb::object buffer = pyb::module_::import("numpy").attr("frombuffer")(data, "uint8");
    img = cv2.attr("imdecode")(buffer, cv2.attr("IMREAD_COLOR"));
  }
  if (img.is_none()) {
    // Joined as str objects: the path may hold what UTF-8 cannot carry.
    pyb::object message = pyb::str(std::string(msg::kUnreadableTemplate)).attr("__add__")(path);
    PyErr_SetObject(PyExc_RuntimeError, message.ptr());
    throw pyb::error_already_set();
  }
  return img;
}

// Grey images become three channels; a fourth channel is dropped (a view).
pyb::object to_three_channels(pyb::object img) {
  pyb::array a = as_array(img);
  if (a.ndim() == 2) {
    pyb::object cv2 = require_cv2(msg::kNeedOpenCv);
    return cv2.attr("cvtColor")(img, cv2.attr("COLOR_GRAY2BGR"));
  }
  if (a.ndim() >= 3 && a.shape(2) == 4) {
    const pyb::slice all(std::nullopt, std::nullopt, std::nullopt);
    return img[pyb::make_tuple(all, all, pyb::slice(0, 3, 1))];
  }
  return img;
}

// The score map as a cv::Mat over the array's own floats.
cv::Mat score_mat(pyb::array& scores) {
  if (scores.ndim() != 2 || !scores.dtype().equal(pyb::dtype::of<float>()) ||
      scores.strides(1) != static_cast<pyb::ssize_t>(sizeof(float)) || scores.strides(0) < 0) {
    scores = pyb::module_::import("numpy").attr("ascontiguousarray")(scores, "float32");
  }
  return cv::Mat(static_cast<int>(scores.shape(0)), static_cast<int>(scores.shape(1)), CV_32F,
                 scores.mutable_data(), static_cast<std::size_t>(scores.strides(0)));
}

std::pair<long long, long long> height_width(const pyb::array& a) {
  if (a.ndim() < 2) throw pyb::value_error("image must have at least 2 dimensions (height, width)");
  return {a.shape(0), a.shape(1)};
}

pyb::list search(pyb::handle haystack, pyb::handle templ, pyb::handle sim, pyb::handle max_results,
                 pyb::handle origin_pair) {
  pyb::object cv2 = require_cv2(msg::kOpenCvMissing);
  pyb::object hay = load_bgr(haystack);
  pyb::object tpl = load_bgr(templ);
  const auto [hh, hw] = height_width(as_array(hay));
  const auto [th, tw] = height_width(as_array(tpl));
  pyb::list out;
  if (th > hh || tw > hw || th < 1 || tw < 1) return out;
  // The score map comes from the host's OpenCV (the module's `cv2`), the
  // peaks from the core.
  pyb::array scores = cv2.attr("matchTemplate")(hay, tpl, cv2.attr("TM_CCOEFF_NORMED"));
  const double threshold = host_float(sim);
  const Point origin = unpack_origin(origin_pair);
  const long long wanted = std::max(1LL, host_int(max_results));
  cv::Mat map = score_mat(scores);
  std::vector<TemplateHit> hits;
  {
    kx::bind::GilRelease unlocked;
    hits = take_peaks(map, cv::Size(static_cast<int>(tw), static_cast<int>(th)), threshold, wanted);
  }
  pyb::object record = module_attr("FindPicHit");
  for (const TemplateHit& h : hits) out.append(record(origin.x + h.x, origin.y + h.y, h.score, tw, th));
  return out;
}
}  // namespace

pyb::object load_bgr(pyb::handle src) {
  pyb::object img = is_ndarray(src) ? pyb::reinterpret_borrow<pyb::object>(src) : read_template(src);
  return to_three_channels(img);
}

pyb::list find_pic(pyb::handle haystack, pyb::handle templ, pyb::handle sim, pyb::handle max_results,
                   pyb::handle origin) {
  return search(haystack, templ, sim, max_results, origin);
}

pyb::list find_pic_on_screen(pyb::handle templ, pyb::handle region, pyb::handle sim, pyb::handle max_results,
                             pyb::handle prefer) {
  pyb::object preference = normalise_preference(prefer);
  const Region r = unpack_region(region);
  const Grab g = capture_on_this_thread(r, preference);
  return search(g.bgr, templ, sim, max_results, point_tuple(g.origin.x, g.origin.y));
}

void bind_template(pyb::module_& m) {
  m.def("load_bgr", &load_bgr);
  m.def("find_pic", &find_pic);
  m.def("find_pic_on_screen", &find_pic_on_screen);
}

}  // namespace kx::pixelseek::bind

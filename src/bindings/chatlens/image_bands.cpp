#include "bindings/chatlens/image_bands.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "bindings/common/casters.hpp"
#include "chatlens/tree/image_intake.hpp"

namespace kx::bind::chatlens {
namespace {

constexpr int kBandPixels = 1 << 18;  // pixels a band holds at most (one row at least)

bool is_pillow_image_of(pyb::handle obj, std::span<const std::string_view> modes) {
  pyb::object image_class;
  try {
    image_class = pyb::module_::import("PIL.Image").attr("Image");
  } catch (pyb::error_already_set& e) {
    if (!e.matches(PyExc_ImportError)) throw;
    return false;
  }
  if (!pyb::isinstance(obj, image_class)) return false;
  pyb::object mode = obj.attr("mode");
  if (!pyb::isinstance<pyb::str>(mode)) return false;
  const std::string m = mode.cast<std::string>();
  return std::find(modes.begin(), modes.end(), m) != modes.end();
}

// Rows y0..y1-1 of an RGB image's pixels (`core`, its loaded image), written
// into `out` (those rows of the matrix) by Pillow's raw encoder, which packs
// them as BGR bytes in one pass, reading the rows in place: no band is
// cropped out first, and no pieces are joined.
void pack_bgr_rows(const pyb::module_& pil_image, const pyb::object& core, int y0, int y1, cv::Mat& out) {
  const pyb::object encoder = pil_image.attr("_getencoder")("RGB", "raw", pyb::make_tuple("BGR", 0, 1));
  encoder.attr("setimage")(core, pyb::make_tuple(0, y0, out.cols, y1));
  const std::size_t row_bytes = static_cast<std::size_t>(out.cols) * 3;
  const std::size_t wanted = row_bytes * static_cast<std::size_t>(out.rows);
  const pyb::tuple result = encoder.attr("encode")(wanted);
  const pyb::bytes packed = result[2];
  char* data = nullptr;
  Py_ssize_t size = 0;
  if (PyBytes_AsStringAndSize(packed.ptr(), &data, &size) != 0) throw pyb::error_already_set();
  if (static_cast<std::size_t>(size) != wanted || result[1].cast<int>() != 1)
    throw std::runtime_error("Pillow packed a band of an unexpected size");
  for (int y = 0; y < out.rows; ++y) std::memcpy(out.ptr(y), data + row_bytes * static_cast<std::size_t>(y), row_bytes);
}

}  // namespace

std::optional<cv::Mat> bgr_from_pillow_in_bands(pyb::handle image_obj, pyb::handle np,
                                                std::span<const std::string_view> modes) {
  if (np.is_none() || !is_pillow_image_of(image_obj, modes)) return std::nullopt;
  pyb::object image = pyb::reinterpret_borrow<pyb::object>(image_obj);
  pyb::tuple size = image.attr("size");
  const int w = size[0].cast<int>(), h = size[1].cast<int>();
  if (w <= 0 || h <= 0) return std::nullopt;
  cv::Mat bgr(h, w, CV_8UC3);
  const bool rgb = image.attr("mode").cast<std::string>() == "RGB";
  const pyb::module_ pil_image = pyb::module_::import("PIL.Image");
  if (rgb) image.attr("load")();
  const pyb::object core = rgb ? image.attr("im") : pyb::object();
  const int band = std::max(1, kBandPixels / w);
  for (int y0 = 0; y0 < h; y0 += band) {
    const int y1 = std::min(h, y0 + band);
    cv::Mat out = bgr.rowRange(y0, y1);
    if (rgb) {
      pack_bgr_rows(pil_image, core, y0, y1, out);
      continue;
    }
    pyb::object rows = image.attr("crop")(pyb::make_tuple(0, y0, w, y1));
    pyb::object keep;
    kx::chatlens::to_bgr_rows(to_mat(np.attr("asarray")(rows), keep), out);
  }
  return bgr;
}

}  // namespace kx::bind::chatlens

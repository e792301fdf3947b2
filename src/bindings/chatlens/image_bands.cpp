#include "bindings/chatlens/image_bands.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <opencv2/imgproc.hpp>

#include "bindings/common/casters.hpp"
#include "chatlens/tree/image_intake.hpp"

namespace kx::bind::chatlens {
namespace {

constexpr int kBandPixels = 1 << 18;  // pixels a band holds at most (one row at least)
constexpr std::size_t kPieceBytes = 1 << 16;  // of the bytes the encoder packs in one go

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

// Pillow's raw encoder of RGB rows as RGBX bytes: Pillow keeps an RGB pixel
// in four bytes, so it copies its rows as they are.  None from a Pillow
// without the encoder factory that its own tobytes uses.
pyb::object rgbx_encoder() {
  const pyb::module_ pil_image = pyb::module_::import("PIL.Image");
  if (!pyb::hasattr(pil_image, "_getencoder")) return pyb::none();
  return pil_image.attr("_getencoder")("RGB", "raw", pyb::make_tuple("RGBX", 0, 1));
}

// An RGB image's pixels (`core`, its loaded image) written into `out`, a BGR
// matrix of its size: the encoder hands over whole rows a piece at a time
// (small enough to stay in the cache), which are converted to BGR from
// where they lie.
void pack_bgr(const pyb::object& encoder, const pyb::object& core, cv::Mat& out) {
  encoder.attr("setimage")(core, pyb::make_tuple(0, 0, out.cols, out.rows));
  const std::size_t row_bytes = static_cast<std::size_t>(out.cols) * 4;
  const std::size_t piece = std::max(kPieceBytes, row_bytes);
  int y = 0;
  for (;;) {
    const pyb::tuple result = encoder.attr("encode")(piece);
    char* data = nullptr;
    Py_ssize_t size = 0;
    if (PyBytes_AsStringAndSize(result[2].ptr(), &data, &size) != 0) throw pyb::error_already_set();
    const std::size_t rows = static_cast<std::size_t>(size) / row_bytes;
    if (rows * row_bytes != static_cast<std::size_t>(size) || rows > static_cast<std::size_t>(out.rows - y)) break;
    if (rows > 0) {
      const cv::Mat rgbx(static_cast<int>(rows), out.cols, CV_8UC4, data);
      cv::Mat bgr_rows = out.rowRange(y, y + static_cast<int>(rows));
      cv::cvtColor(rgbx, bgr_rows, cv::COLOR_RGBA2BGR);
      y += static_cast<int>(rows);
    }
    const int status = result[1].cast<int>();
    if (status != 0) {
      if (status == 1 && y == out.rows) return;
      break;
    }
  }
  throw std::runtime_error("Pillow packed the image's rows to an unexpected size");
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
  if (image.attr("mode").cast<std::string>() == "RGB") {
    if (const pyb::object encoder = rgbx_encoder(); !encoder.is_none()) {
      image.attr("load")();
      pack_bgr(encoder, image.attr("im"), bgr);
      return bgr;
    }
  }
  const int band = std::max(1, kBandPixels / w);
  for (int y0 = 0; y0 < h; y0 += band) {
    const int y1 = std::min(h, y0 + band);
    pyb::object rows = np.attr("asarray")(image.attr("crop")(pyb::make_tuple(0, y0, w, y1)));
    pyb::object keep;
    cv::Mat out = bgr.rowRange(y0, y1);
    kx::chatlens::to_bgr_rows(to_mat(rows, keep), out);
  }
  return bgr;
}

}  // namespace kx::bind::chatlens

#include "bindings/chatlens/image_bands.hpp"

#include <algorithm>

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

}  // namespace

std::optional<cv::Mat> bgr_from_pillow_in_bands(pyb::handle image_obj, pyb::handle np,
                                                std::span<const std::string_view> modes) {
  if (np.is_none() || !is_pillow_image_of(image_obj, modes)) return std::nullopt;
  pyb::object image = pyb::reinterpret_borrow<pyb::object>(image_obj);
  pyb::tuple size = image.attr("size");
  const int w = size[0].cast<int>(), h = size[1].cast<int>();
  if (w <= 0 || h <= 0) return std::nullopt;
  cv::Mat bgr(h, w, CV_8UC3);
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

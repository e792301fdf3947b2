// A Pillow screenshot read into a BGR matrix.  NumPy's array of a whole
// Pillow image is made from one byte string joined from pieces (twice the
// pixels at once) and then converted again.  Here an RGB image's rows are
// copied out by Pillow's encoder a small piece at a time and converted to
// BGR, and another mode's are converted a band at a time: the only
// full-size form besides the caller's image is the BGR matrix itself.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include <opencv2/core.hpp>

#include "bindings/common/pybind.hpp"

namespace kx::bind::chatlens {

// The BGR pixels of `image_obj` when it is a Pillow image of one of `modes`
// and not empty (an RGB image's rows copied out by Pillow, a band of
// another converted by kx::chatlens::to_bgr_rows, as the whole image's
// array would be); nullopt for anything else.
std::optional<cv::Mat> bgr_from_pillow_in_bands(pyb::handle image_obj, pyb::handle np,
                                                std::span<const std::string_view> modes);

}  // namespace kx::bind::chatlens

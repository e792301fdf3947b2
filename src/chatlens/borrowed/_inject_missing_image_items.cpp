#include "chatlens/borrowed/_inject_missing_image_items.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items inject_missing_image_items(const Items&, const cv::Mat&, const Boxes&, IPoint, int) { not_built_yet("_inject_missing_image_items"); }

}  // namespace kx::chatlens

#include "chatlens/borrowed/_postprocess_message_items.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items postprocess_message_items(const Items&, double, const Boxes&, FPoint, const cv::Mat&) { not_built_yet("_postprocess_message_items"); }

}  // namespace kx::chatlens

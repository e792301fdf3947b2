#include "chatlens/borrowed/_promote_misclassified_image_messages.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items promote_misclassified_image_messages(const Items&, const cv::Mat&, const Boxes&, IPoint, int) { not_built_yet("_promote_misclassified_image_messages"); }

}  // namespace kx::chatlens

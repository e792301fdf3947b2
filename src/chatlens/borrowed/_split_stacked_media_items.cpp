/*
 * All six arguments are ignored, including the optional rect list; control goes to not_built_yet,
 * which must not return as no list is built.
 */
#include "chatlens/borrowed/_split_stacked_media_items.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items split_stacked_media_items(const Items&, const cv::Mat&, const Boxes&, IPoint, int, const std::optional<std::vector<IRect>>&) { not_built_yet("_split_stacked_media_items"); }

}  // namespace kx::chatlens

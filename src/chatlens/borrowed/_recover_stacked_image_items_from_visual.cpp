/*
 * Neither the image nor the items are looked at; the body is a single not_built_yet call, so a
 * caller gets no list back.
 */
#include "chatlens/borrowed/_recover_stacked_image_items_from_visual.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items recover_stacked_image_items_from_visual(const Items&, const cv::Mat&, const Boxes&, IPoint, int) { not_built_yet("_recover_stacked_image_items_from_visual"); }

}  // namespace kx::chatlens

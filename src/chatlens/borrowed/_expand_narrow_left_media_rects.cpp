/*
 * Holds the place of the step that widens left pictures: a call goes straight to `not_built_yet`.
 */
#include "chatlens/borrowed/_expand_narrow_left_media_rects.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items expand_narrow_left_media_rects(const Items&, FPoint, double, const Boxes&) { not_built_yet("_expand_narrow_left_media_rects"); }

}  // namespace kx::chatlens

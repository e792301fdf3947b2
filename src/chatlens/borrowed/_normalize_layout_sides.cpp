#include "chatlens/borrowed/_normalize_layout_sides.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items normalize_layout_sides(const Items&, IPoint, int) { not_built_yet("_normalize_layout_sides"); }

}  // namespace kx::chatlens

/*
 * Passes its own name to not_built_yet, which must not return because the body has no value to
 * give.
 */
#include "chatlens/borrowed/_prune_absurd_item_rects.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items prune_absurd_item_rects(const Items&, int) { not_built_yet("_prune_absurd_item_rects"); }

}  // namespace kx::chatlens

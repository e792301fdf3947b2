/*
 * The argument is unnamed and unused; control ends in not_built_yet, so no list comes back.
 */
#include "chatlens/borrowed/_prune_dimension_noise_items.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items prune_dimension_noise_items(const Items&) { not_built_yet("_prune_dimension_noise_items"); }

}  // namespace kx::chatlens

#include "chatlens/borrowed/_merge_overlapping_media_items.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items merge_overlapping_media_items(const Items&) { not_built_yet("_merge_overlapping_media_items"); }

}  // namespace kx::chatlens

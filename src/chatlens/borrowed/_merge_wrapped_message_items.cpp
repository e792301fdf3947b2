#include "chatlens/borrowed/_merge_wrapped_message_items.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items merge_wrapped_message_items(const Items&, int, IPoint) { not_built_yet("_merge_wrapped_message_items"); }

}  // namespace kx::chatlens

#include "chatlens/borrowed/_merge_message_continuation_fragments.hpp"

#include "chatlens/borrowed/not_built.hpp"

namespace kx::chatlens {

Items merge_message_continuation_fragments(const Items&) { not_built_yet("_merge_message_continuation_fragments"); }

}  // namespace kx::chatlens

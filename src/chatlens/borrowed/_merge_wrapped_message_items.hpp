// Placeholder until the geometry clean-up lands (raises): wrapped-line continuations in one bubble column joined to the line above.
#pragma once

#include <opencv2/core.hpp>
#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Items merge_wrapped_message_items(const Items& items, int img_w, IPoint origin = {0, 0});

}  // namespace kx::chatlens

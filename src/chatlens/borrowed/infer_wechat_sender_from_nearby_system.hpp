// Borrowed until the recovery code lands: a nickname from an invitation notice just below a bubble.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Text infer_wechat_sender_from_nearby_system(const Items& items, IRect bubble_rect);

}  // namespace kx::chatlens

// An external contact's nickname read from a nearby invitation notice.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

// The nickname (" @ 微信" form) that the first system notice centred from
// 8 px above to 120 px below the bubble's centre names as invited through
// WeChat; "" when none does.
Text infer_wechat_sender_from_nearby_system(const Items& items, IRect bubble_rect);

}  // namespace kx::chatlens

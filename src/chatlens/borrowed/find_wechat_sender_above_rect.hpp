// Borrowed until the recovery code lands: the "@微信" nickname line just above a bubble.
#pragma once

#include "chatlens/core/records.hpp"

namespace kx::chatlens {

Text find_wechat_sender_above_rect(const Boxes& boxes, IRect rect, int img_w);

}  // namespace kx::chatlens

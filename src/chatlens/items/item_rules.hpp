// Small shared rules of the geometry and recovery passes: kinds of media
// items, Python's int() on a pixel value, and the capture origin as the
// layout rules take it.
#pragma once

#include <cmath>

#include "chatlens/items/item_slots.hpp"
#include "chatlens/core/records.hpp"
#include "chatlens/text/text_forms.hpp"

namespace kx::chatlens {

// int(v): the fraction dropped toward zero.
inline int trunc_px(double v) { return static_cast<int>(std::trunc(v)); }

inline FPoint origin_point(IPoint origin) { return {double(origin.x), double(origin.y)}; }

// "image", "video" or "media".
inline bool is_media_kind(TextView kind) { return kind == U"image" || kind == U"video" || kind == U"media"; }

// "image" or "video".
inline bool is_picture_or_video_kind(TextView kind) { return kind == U"image" || kind == U"video"; }

// Height and width of a rect, raised to 0 when negative.
inline int rect_height0(IRect r) { return r.y2 > r.y1 ? r.y2 - r.y1 : 0; }
inline int rect_width0(IRect r) { return r.x2 > r.x1 ? r.x2 - r.x1 : 0; }

// The text with one trailing blank, unless it is empty or already ends in one.
inline Text with_trailing_blank(Text text) {
  if (!text.empty() && text.back() != U' ') text += U' ';
  return text;
}

// The items that `keep` accepts, handed through in their order.
template <class Keep>
ItemSlots kept_item_slots(const Items& items, Keep keep) {
  ItemSlots out;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (keep(items[i])) out.emplace_back(i);
  return out;
}

}  // namespace kx::chatlens

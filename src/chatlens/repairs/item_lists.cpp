/*
 * Stateless helpers classify items by kind and side, filter lists by position, and compare or
 * combine pairs. Positions from positions_where index the list they were taken from, so
 * without_positions must receive that list unchanged.
 */
#include "chatlens/repairs/item_lists.hpp"

#include <algorithm>

#include "chatlens/text/text_forms.hpp"

namespace kx::chatlens {

bool is_media_item(const PseudoItem& it) { return kind_is_any(it, {U"image", U"video", U"media"}); }

bool is_picture_or_video(const PseudoItem& it) { return kind_is_any(it, {U"image", U"video"}); }

bool is_left_message(const PseudoItem& it) { return it.kind == U"message" && it.side == U"left"; }

std::vector<std::size_t> positions_where(const Items& items, bool (*pred)(const PseudoItem&)) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (pred(items[i])) out.push_back(i);
  return out;
}

Items without_positions(const Items& items, const std::set<std::size_t>& dropped) {
  Items out;
  out.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!dropped.count(i)) out.push_back(items[i]);
  return out;
}

// The caller must pass the higher item first, as the top and bottom are copied without min or max:
// 10..40 and 42..60 give 10..60.
IRect stacked_union(const IRect& upper, const IRect& lower) {
  return {std::min(upper.x1, lower.x1), upper.y1, std::max(upper.x2, lower.x2), lower.y2};
}

// Names are compared exactly, and a missing sender conflicts with nothing.
bool senders_conflict(const PseudoItem& a, const PseudoItem& b) {
  const Text sa = extras_sender(a), sb = extras_sender(b);
  return !sa.empty() && !sb.empty() && sa != sb;
}

}  // namespace kx::chatlens

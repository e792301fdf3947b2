/*
 * Sorts rects by top edge, chains each to the one before it when the vertical gap is small, and
 * returns the bounding boxes of the tall chains.
 */
#include "chatlens/geometry/subrect_groups.hpp"

#include <algorithm>

namespace kx::chatlens {
namespace {

IRect bounding_rect(const std::vector<IRect>& group) {
  // Needs a non-empty group, which holds because each group is created with one rect.
  IRect box = group.front();
  for (const IRect& r : group) {
    box.x1 = std::min(box.x1, r.x1);
    box.y1 = std::min(box.y1, r.y1);
    box.x2 = std::max(box.x2, r.x2);
    box.y2 = std::max(box.y2, r.y2);
  }
  return box;
}

}  // namespace

std::vector<IRect> group_image_like_subrects(const std::vector<IRect>& inner, int y_gap, int min_h) {
  if (inner.size() < 2) return {};
  std::vector<IRect> sorted(inner);
  std::stable_sort(sorted.begin(), sorted.end(), [](const IRect& a, const IRect& b) {
    return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1;
  });
  std::vector<std::vector<IRect>> groups{{sorted.front()}};
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    // Measured from the last rect added, not the group's lowest edge: after 0-300 and 10-50, a
    // rect starting at 100 opens a new group at a gap of 28.
    const IRect& last_added = groups.back().back();
    if (sorted[i].y1 - last_added.y2 <= y_gap)
      groups.back().push_back(sorted[i]);
    else
      groups.push_back({sorted[i]});
  }
  if (groups.size() < 2) return {};
  std::vector<IRect> tall;
  for (const auto& group : groups) {
    const IRect box = bounding_rect(group);
    if (box.y2 - box.y1 >= min_h) tall.push_back(box);
  }
  if (tall.size() < 2) return {};
  return tall;
}

}  // namespace kx::chatlens

/*
 * Compares pictures and videos pairwise and drops the smaller of two that cover the same place.
 * Positions to drop are gathered in a set and removed at the end, so the indexes stay valid during
 * the loops. Items of other kinds pass through.
 */
#include "chatlens/borrowed/merge_overlapping_media_items.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "chatlens/attribution/dedupe.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/repairs/item_lists.hpp"

namespace kx::chatlens {
namespace {

bool edges_agree(const IRect& a, const IRect& b) {
  return std::abs(a.y1 - b.y1) <= 10 && std::abs(a.y2 - b.y2) <= 10;
}

// Two distinct pictures that merely touch: edges apart, similar sizes, little overlap.
bool both_stay(const IRect& a, const IRect& b, double area_a, double area_b, double iou) {
  // Two 100 by 100 pictures shifted by 30 rows overlap by 0.54 and both stay; shifted by 20 they
  // reach 0.67 and one goes. The 1.0 prevents a division by zero.
  const double ratio = std::min(area_a, area_b) / std::max({area_a, area_b, 1.0});
  return !edges_agree(a, b) && ratio > 0.68 && iou < 0.55;
}

}  // namespace

Items merge_overlapping_media_items(const Items& items) {
  const std::vector<std::size_t> media = positions_where(items, is_picture_or_video);
  if (media.size() < 2) return items;
  std::set<std::size_t> dropped;
  for (std::size_t i : media) {
    if (dropped.count(i)) continue;
    const IRect& a = items[i].rect;
    const double area_a = bbox_area(a);
    for (std::size_t j : media) {
      if (j == i || dropped.count(j)) continue;
      const IRect& b = items[j].rect;
      const double iou = item_rect_iou(items[i], items[j]);
      if (iou < 0.12) continue;
      const double ha = std::max(1, a.y2 - a.y1), hb = std::max(1, b.y2 - b.y1);
      // Centres further apart than 38% of the smaller height mean different rows: heights of 100
      // and 200 allow 38.
      if (std::abs((a.y1 + a.y2) * 0.5 - (b.y1 + b.y2) * 0.5) > 0.38 * std::min(ha, hb)) continue;
      const double area_b = bbox_area(b);
      if (both_stay(a, b, area_a, area_b, iou)) continue;
      // On equal areas the outer item stays.
      if (area_a >= area_b) {
        dropped.insert(j);
      } else {
        dropped.insert(i);
        // A dropped item must not go on to remove others.
        break;
      }
    }
  }
  return without_positions(items, dropped);
}

}  // namespace kx::chatlens

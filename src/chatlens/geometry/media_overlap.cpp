/*
 * Compares picture and video items pair by pair and drops the smaller of two that cover one
 * thumbnail. Dropped indices collect in a set that both loops consult, so a block already dropped
 * neither removes others nor is compared again. Survivors are then emitted by index in input
 * order, which leaves the items themselves untouched.
 */
#include "chatlens/geometry/media_overlap.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "chatlens/items/item_rules.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/items/rects.hpp"

namespace kx::chatlens {
namespace {

constexpr double kMinOverlap = 0.12;
constexpr double kCentreBand = 0.38;     // share of the smaller height
constexpr int kSameBoxTolerance = 10;    // px between tops and between bottoms
constexpr double kSimilarSizeRatio = 0.68;
constexpr double kStrongOverlap = 0.55;

double centre_y(const IRect& r) { return (r.y1 + r.y2) * 0.5; }
int height_at_least_1(const IRect& r) { return std::max(r.y2 - r.y1, 1); }

// The pair lies over one thumbnail (rather than side by side, or one a
// small part of the other's centre band only).
bool is_one_picture(const IRect& a, const IRect& b, long long area_a, long long area_b, double ov) {
  if (ov < kMinOverlap) return false;
  // Centres may differ by 38 % of the smaller height: for heights 100 and 200 that is 38 px, and a
  // gap of 39 px keeps both blocks.
  if (std::abs(centre_y(a) - centre_y(b)) > std::min(height_at_least_1(a), height_at_least_1(b)) * kCentreBand)
    return false;
  const bool one_box = std::abs(a.y1 - b.y1) <= kSameBoxTolerance && std::abs(a.y2 - b.y2) <= kSameBoxTolerance;
  if (one_box) return true;
  const double ratio = double(std::min(area_a, area_b)) / double(std::max(area_a, area_b));
  // Blocks of similar size that overlap only partly are taken as two pictures. Areas 9000 and
  // 10000 (ratio 0.9) with overlap 0.4 both stay; areas 3000 and 10000 (ratio 0.3) with overlap
  // 0.25 count as one picture.
  return !(ratio > kSimilarSizeRatio && ov < kStrongOverlap);
}

}  // namespace

std::optional<ItemSlots> merge_overlapping_media_items_slots(const Items& items) {
  std::vector<std::size_t> media;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (is_picture_or_video_kind(items[i].kind)) media.push_back(i);
  if (media.size() < 2) return std::nullopt;
  // Indexed by item, not by position in `media`; the entries of other items stay 0 and are not
  // read.
  std::vector<long long> area(items.size(), 0);
  for (std::size_t i : media) area[i] = bbox_area(items[i].rect);
  std::set<std::size_t> dropped;
  for (std::size_t i : media) {
    if (dropped.contains(i)) continue;
    for (std::size_t j : media) {
      if (j == i || dropped.contains(j)) continue;
      const double ov = item_rect_iou(items[i], items[j]);
      if (!is_one_picture(items[i].rect, items[j].rect, area[i], area[j], ov)) continue;
      // On equal areas the block visited first, the earlier one in the input, stays.
      if (area[i] >= area[j]) {
        dropped.insert(j);
      } else {
        dropped.insert(i);
        // Block i is gone, so it must not go on to drop further blocks.
        break;
      }
    }
  }
  if (dropped.empty()) return std::nullopt;
  ItemSlots out;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!dropped.contains(i)) out.emplace_back(i);
  return out;
}

Items merge_overlapping_media_items(const Items& items) {
  const auto slots = merge_overlapping_media_items_slots(items);
  return slots ? materialize_slots(*slots, items) : items;
}

}  // namespace kx::chatlens

/*
 * Compares picture and video items pairwise, drops the lower-ranked of two that overlap, and
 * passes the survivors on to merge_overlapping_media_items. Overlap is judged by shared area
 * first, then by shared columns with near centres. Drops are recorded as positions and applied
 * after the loops, so indices stay valid throughout.
 */
#include "chatlens/media/overlap.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "chatlens/attribution/dedupe.hpp"
#include "chatlens/geometry/media_overlap.hpp"
#include "chatlens/text/text_forms.hpp"
#include "chatlens/layout/columns.hpp"
#include "chatlens/repairs/item_lists.hpp"
#include "chatlens/items/rects.hpp"
#include "common/pysem/regex.hpp"

namespace kx::chatlens {
namespace {

constexpr double kOverlapIou = 0.08;
constexpr double kMinColumnShare = 0.35;
constexpr double kMaxCentreOffsetShare = 0.55;

}  // namespace

std::pair<int, int> media_item_rank(const PseudoItem& it) {
  static const py::Regex duration(UR"re(\d{1,2}:\d{2})re");
  int priority = 0;
  if (it.kind == U"video") {
    priority = duration.found_in(stripped_name(it)) ? 4 : 3;
  } else if (it.kind == U"image") {
    priority = 1;
  }
  return {priority, bbox_area(it.rect)};
}

bool media_items_overlap(const PseudoItem& a, const PseudoItem& b) {
  if (item_rect_iou(a, b) >= kOverlapIou) return true;
  const IRect& ra = a.rect;
  const IRect& rb = b.rect;
  const double ix = std::min(ra.x2, rb.x2) - std::max(ra.x1, rb.x1);
  // Columns that don't meet give a negative ix and fail here; the inner max keeps a zero-width
  // rect from dividing by zero.
  if (ix / std::max(1, std::min(ra.x2 - ra.x1, rb.x2 - rb.x1)) < kMinColumnShare) return false;
  const double acy = (ra.y1 + ra.y2) * 0.5, bcy = (rb.y1 + rb.y2) * 0.5;
  const double ah = std::max(1, ra.y2 - ra.y1), bh = std::max(1, rb.y2 - rb.y1);
  // The smaller height sets the limit: blocks 100 and 200 px tall match with centres up to 55 px
  // apart.
  return std::abs(acy - bcy) <= kMaxCentreOffsetShare * std::min(ah, bh);
}

Items consolidate_overlapping_media(const Items& items) {
  const std::vector<std::size_t> media = positions_where(items, is_picture_or_video);
  if (media.size() < 2) return items;
  std::set<std::size_t> dropped;
  for (std::size_t i : media) {
    // Once dropped, an item is out of the comparison: it takes nothing else
    // out with it (only live items decide what overlaps).
    for (std::size_t j : media) {
      // Tested inside the inner loop because i can be dropped partway through it.
      if (dropped.count(i)) break;
      if (j == i || dropped.count(j) || !media_items_overlap(items[i], items[j])) continue;
      const auto ra = media_item_rank(items[i]), rb = media_item_rank(items[j]);
      // Area counts only between equal priorities, so a small video beats a large picture; on a
      // full tie i stays and just one goes.
      if (ra.first != rb.first) {
        dropped.insert(ra.first < rb.first ? i : j);
      } else if (ra.second >= rb.second) {
        dropped.insert(j);
      } else {
        dropped.insert(i);
      }
    }
  }
  return merge_overlapping_media_items(without_positions(items, dropped));
}

}  // namespace kx::chatlens
